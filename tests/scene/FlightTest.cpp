// Flight along the stored paths: positions, headings and frames.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/FlyMovies.h"

namespace {

TEST(Flight, TheParrotsFirstTickIsFrame89AtTheStartOfPathOne) {
  FlyMovies flight;
  InitFlight(flight, kFlightPath1, 0, 35);
  EXPECT_EQ(flight.StartAngle, 270);
  AdvanceFlight(flight);
  EXPECT_EQ(static_cast<int>(std::trunc(flight.PosX)), 1125);
  EXPECT_EQ(static_cast<int>(std::trunc(flight.PosY)), 243);
  EXPECT_EQ(flight.Angle, 269);
  EXPECT_EQ(flight.Frame, 89);
  EXPECT_EQ(flight.Step, 1);
}

// Each turn is the signed change from start to end taken the short way round: 350 to 10 is +20
// rather than -340, 0 to 180 comes out as +180, and 90 to 271 is -179 because +181 would be the
// long way.
TEST(Flight, HeadingsTurnTheShortWay) {
  const struct {
    int start, end, turn;
  } cases[] = {{350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {90, 271, -179},
               {200, 10, 170}, {360, 170, 170}, {360, 190, -170}, {45, 45, 0}, {300, 100, 160}};
  for (const auto& row : cases) {
    int end = row.end;
    EXPECT_EQ(TurnAngleBetween(row.start, end), row.turn) << row.start << " -> " << row.end;
  }
}

TEST(Flight, AHeadingJustAboveTheRightComesOutAs360AndDrawsFrameZeroAtTheSegmentEnd) {
  // From (0, 10) to (100, 9.5) in 1/30: a shallow climb, arctan just below 0 degrees.
  const float coefX[4] = {0, 3000, 0, 0};
  const float coefY[4] = {10, -15, 0, 0};
  EXPECT_EQ(SegmentHeading(coefX, coefY), 360);
  FlyMovies flight;
  flight.PointCount = 4;
  flight.Steps = 10;
  flight.Step = 9;
  flight.StartAngle = 360;
  flight.TurnAngle = 0;
  // With no turn the heading stays at StartAngle 360, yet the tick that reaches the last step
  // reports Angle 0 and Frame 0, so a heading of 360 draws like a heading of zero.
  AdvanceFlight(flight);
  EXPECT_EQ(flight.Step, 10);
  EXPECT_EQ(flight.Angle, 0);
  EXPECT_EQ(flight.Frame, 0);
}

TEST(Flight, HeadingsOfTheFourQuadrantsAndTheAxes) {
  const struct {
    float x1, y1;  // the coefficient a1 of each axis: 30 times the move in the first 1/30
    int heading;
  } cases[] = {{310, 0, 0},     {-310, 0, 180},  {0, 310, 90},   {0, -310, 270}, {0, 0, 0},
               {310, 310, 45},  {-310, 310, 135}, {-310, -310, 225}, {310, -310, 315}};
  for (const auto& row : cases) {
    // Half a pixel in, so that truncating a move of 10.33 pixels either way gives 10.
    const float coefX[4] = {500.5f, row.x1, 0, 0};
    const float coefY[4] = {500.5f, row.y1, 0, 0};
    EXPECT_EQ(SegmentHeading(coefX, coefY), row.heading) << row.x1 << "," << row.y1;
  }
}

TEST(Flight, SegmentsWrapAroundTheClosedPath) {
  FlyMovies flight;
  InitFlight(flight, kFlightPath1, 27, 35);
  const auto& p = flight.Points;
  // The coefficients of segment 27 come from points 26, 27 and 0, and the last one also from point
  // 1, so the closed path wraps past its end. The constant term is the usual cubic B-spline start,
  // (p[i-1] + 4 p[i] + p[i+1]) / 6.
  EXPECT_FLOAT_EQ(flight.CoefX[0], static_cast<float>((p[26][0] + 4.0 * p[27][0] + p[0][0]) / 6));
  EXPECT_FLOAT_EQ(flight.CoefY[3],
                  static_cast<float>((3.0 * (p[27][1] - p[0][1]) - p[26][1] + p[1][1]) / 6));
  // The 35 ticks fill segment 27; only the 36th moves on to segment 0, at step 1.
  for (int tick = 0; tick < 35; ++tick) AdvanceFlight(flight);
  EXPECT_EQ(flight.Segment, 27);
  AdvanceFlight(flight);
  EXPECT_EQ(flight.Segment, 0);
  EXPECT_EQ(flight.Step, 1);
}

TEST(Flight, StepsStayInRangeAndEachSegmentEndsWhereTheNextBegins) {
  FlyMovies flight;
  InitFlight(flight, kFlightPath2, 0, 32);
  // Path 2 has 38 segments of 32 steps, so this runs twice around it.
  for (int tick = 0; tick < 38 * 32 * 2; ++tick) {
    AdvanceFlight(flight);
    ASSERT_GE(flight.Step, 1);
    ASSERT_LE(flight.Step, flight.Steps);
    ASSERT_GE(flight.Frame, 0);
    ASSERT_LT(flight.Frame, 120);
    if (flight.Step == flight.Steps) {
      FlyMovies next = flight;
      SetUpSegment(next, (flight.Segment + 1) % flight.PointCount);
      EXPECT_NEAR(flight.PosX, next.CoefX[0], 0.01);
      EXPECT_NEAR(flight.PosY, next.CoefY[0], 0.01);
      // The end of a segment is never shown twice.
      AdvanceFlight(flight);
      EXPECT_NE(flight.PosX, next.CoefX[0]);
    }
  }
}

// The second flyer starts 10 segments on and takes 36 steps a segment against 32. A tick counts as
// together when they are within 4 pixels on both axes.
TEST(Flight, TwoFlyersOnOnePathDriftApart) {
  FlyMovies first;
  FlyMovies second;
  InitFlight(first, kFlightPath2, 0, 32);
  InitFlight(second, kFlightPath2, 10, 36);
  int together = 0;
  for (int tick = 0; tick < 20000; ++tick) {
    AdvanceFlight(first);
    AdvanceFlight(second);
    together += std::abs(first.PosX - second.PosX) < 4 && std::abs(first.PosY - second.PosY) < 4;
  }
  EXPECT_LT(together, 200);  // they may cross now and then, never fly as one
}

// A lap is the number of segments times the steps per segment: 28 × 35 = 980, 38 × 32 = 1216, 38 ×
// 36 = 1368 and 23 × 50 = 1150.
TEST(Flight, TheLapsLastAsTabled) {
  const struct {
    const FlightPath* path;
    int steps, lap;
  } cases[] = {{&kFlightPath1, 35, 980}, {&kFlightPath2, 32, 1216}, {&kFlightPath2, 36, 1368},
               {&kFlightPath3, 50, 1150}};
  for (const auto& row : cases) {
    FlyMovies flight;
    InitFlight(flight, *row.path, 0, row.steps);
    AdvanceFlight(flight);
    const float x = flight.PosX;
    const float y = flight.PosY;
    for (int tick = 1; tick < row.lap; ++tick) AdvanceFlight(flight);
    // Together with the loop this makes exactly one lap of ticks after the recorded position,
    // which must come back to the same point.
    AdvanceFlight(flight);
    EXPECT_FLOAT_EQ(flight.PosX, x);
    EXPECT_FLOAT_EQ(flight.PosY, y);
  }
}

}  // namespace
