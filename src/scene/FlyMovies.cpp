/*
 * Moves a flyer along a closed uniform cubic B-spline. SetUpSegment turns four wrapped control
 * points into single-precision coefficients per axis, and takes start and end headings from the
 * first short step of this segment and of the next. AdvanceFlight steps u over a segment,
 * evaluates the position and interpolates the heading; FlyMovie draws the sheet frame for that
 * heading. Past the last control point the flyer returns to segment 0.
 */
#include "scene/FlyMovies.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sprites/TVMV.h"

namespace {

// The coefficients of the segment through Q0..Q3, each rounded to single precision.
void Coefficients(double q0, double q1, double q2, double q3, float coef[4]) {
  // Example: evenly spaced points 0, 6, 12, 18 give coefficients 6, 6, 0, 0, a straight run from 6
  // at u = 0 to 12 at u = 1.
  coef[0] = static_cast<float>((q0 + 4 * q1 + q2) / 6);
  coef[1] = static_cast<float>((q2 - q0) / 2);
  coef[2] = static_cast<float>((q0 - 2 * q1 + q2) / 2);
  coef[3] = static_cast<float>((3 * (q1 - q2) - q0 + q3) / 6);
}

double Evaluate(const float coef[4], double u) {
  // Horner's form, computed in double from float coefficients.
  return ((static_cast<double>(coef[3]) * u + coef[2]) * u + coef[1]) * u + coef[0];
}

// The index wraps in both directions: Wrap(-1, 10) = 9.
int Wrap(int index, int count) { return ((index % count) + count) % count; }

void SegmentCoefficients(const FlyMovies& flight, int segment, float coefX[4], float coefY[4]) {
  const int n = flight.PointCount;
  const int* q[4];
  // Segment s uses points s-1 to s+2. Example: segment 0 of 10 points uses points 9, 0, 1 and 2.
  for (int i = 0; i < 4; ++i) q[i] = flight.Points[Wrap(segment - 1 + i, n)];
  Coefficients(q[0][0], q[1][0], q[2][0], q[3][0], coefX);
  Coefficients(q[0][1], q[1][1], q[2][1], q[3][1], coefY);
}

}  // namespace

int SegmentHeading(const float coefX[4], const float coefY[4]) {
  const int x0 = static_cast<int>(std::trunc(coefX[0]));
  const int y0 = static_cast<int>(std::trunc(coefY[0]));
  const double h = 1.0f / 30.0f;  // single precision, as the stored step has it
  const int x1 = static_cast<int>(std::trunc(Evaluate(coefX, h)));
  const int y1 = static_cast<int>(std::trunc(Evaluate(coefY, h)));
  const int dx = x1 - x0;
  const int dy = y1 - y0;
  // A first step too short to move a whole pixel gives heading 0.
  if (dx == 0 && dy == 0) return 0;
  if (dx == 0) return dy > 0 ? 90 : 270;
  if (dy == 0) return dx >= 0 ? 0 : 180;
  // Example: dx = -3 and dy = 4 give t = -53.13 and whole = 53, so the result is 180 - 53 = 127
  // degrees (left and down).
  const double t = std::atan(static_cast<double>(dy) / dx) * 180.0 / std::numbers::pi;
  const int whole = std::abs(static_cast<int>(std::trunc(t)));
  if (dx > 0 && dy > 0) return static_cast<int>(std::trunc(t));
  if (dx > 0) return 360 - whole;
  if (dy > 0) return 180 - whole;
  return 180 + whole;
}

int TurnAngleBetween(int startAngle, int& endAngle) {
  // Example: start 350 and end 10 make end 370 and a turn of 20. Start 10 and end 350 give 340,
  // which becomes -20.
  if (startAngle > endAngle && endAngle < 180 && startAngle > 180) endAngle += 360;
  const int turn = endAngle - startAngle;
  return turn > 180 ? turn - 360 : turn;
}

void SetUpSegment(FlyMovies& flight, int segment) {
  float nextX[4];
  float nextY[4];
  // The next segment is set up first, so CoefX and CoefY end up holding this segment's
  // coefficients.
  SegmentCoefficients(flight, segment + 1, nextX, nextY);
  flight.EndAngle = SegmentHeading(nextX, nextY);
  SegmentCoefficients(flight, segment, flight.CoefX, flight.CoefY);
  flight.StartAngle = SegmentHeading(flight.CoefX, flight.CoefY);
  flight.TurnAngle = TurnAngleBetween(flight.StartAngle, flight.EndAngle);
}

void InitFlight(FlyMovies& flight, int count, const int (*points)[2], int firstSegment, int steps) {
  flight.PointCount = std::clamp(count, 1, 256);
  for (int i = 0; i < flight.PointCount; ++i) {
    flight.Points[i][0] = points[i][0];
    flight.Points[i][1] = points[i][1];
  }
  flight.Segment = firstSegment;
  flight.Steps = steps;
  SetUpSegment(flight, firstSegment);
}

void InitFlight(FlyMovies& flight, const FlightPath& path, int firstSegment, int steps) {
  InitFlight(flight, path.count, path.points, firstSegment, steps);
}

void AdvanceFlight(FlyMovies& flight) {
  // After a wrap Step becomes 1, not 0, because u = 0 of a segment is the point that u = 1 of the
  // previous segment already drew.
  if (++flight.Step > flight.Steps) {
    flight.Step = 0;
    if (++flight.Segment >= flight.PointCount) flight.Segment = 0;
    SetUpSegment(flight, flight.Segment);
    flight.Step = 1;
  }
  const double u = static_cast<float>(flight.Step) / static_cast<float>(flight.Steps);
  flight.PosX = static_cast<float>(Evaluate(flight.CoefX, u));
  flight.PosY = static_cast<float>(Evaluate(flight.CoefY, u));
  const float perStep = static_cast<float>(flight.TurnAngle) / static_cast<float>(flight.Steps);
  const float turned = perStep * static_cast<float>(flight.Step);
  // Example: start 5, turn -20, Steps 32 and Step 32 give -15, which becomes 345, frame 115.
  flight.Angle = (static_cast<int>(std::trunc(turned)) + flight.StartAngle) % 360;
  if (flight.Angle < 0) flight.Angle += 360;
  flight.Frame = flight.Angle / 3;
}

void FlyMovie(TVMV& sheet, FlyMovies& flight) {
  AdvanceFlight(flight);
  sheet.SetNumberFrame(flight.Frame);
  sheet.SetShowX(static_cast<int>(std::trunc(flight.PosX)));
  sheet.SetShowY(static_cast<int>(std::trunc(flight.PosY)));
  sheet.DrawMovie();
}
