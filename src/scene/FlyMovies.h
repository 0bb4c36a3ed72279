#pragma once
// A flyer on a closed uniform cubic B-spline: walked segment by segment at a fixed number of
// ticks per segment, its heading turned smoothly from one segment's start direction to the
// next, and drawn with the sheet frame that faces that heading (frame k heads 3k degrees,
// clockwise from the right).
#include "scene/FlightPaths.h"

class TVMV;

struct FlyMovies {
  int Points[256][2] = {};
  int PointCount = 0;
  int Segment = 0;
  int Steps = 32;
  int Step = 0;
  float CoefX[4] = {};
  float CoefY[4] = {};
  float PosX = 0;
  float PosY = 0;
  int StartAngle = 0;
  int EndAngle = 0;
  int TurnAngle = 0;
  int Angle = 0;
  int Frame = 0;
};

// Copies `count` control points (at most 256), starts at `firstSegment` with `steps` ticks per
// segment, and sets the segment up.
void InitFlight(FlyMovies& flight, int count, const int (*points)[2], int firstSegment, int steps);
void InitFlight(FlyMovies& flight, const FlightPath& path, int firstSegment, int steps);
// One tick: advance, then place and draw the sheet on the curve with the frame of its heading.
void FlyMovie(TVMV& sheet, FlyMovies& flight);
// Advances the flight by one tick without drawing (the part of FlyMovie that moves).
void AdvanceFlight(FlyMovies& flight);

// The heading (degrees, clockwise from the right) in which a segment with these coefficients
// starts: from its point at u = 0 to its point at u = 1/30, in whole pixels.
int SegmentHeading(const float coefX[4], const float coefY[4]);
// The turn from one heading to the next, the short way: in (-180, 180] for headings 0 to 360.
int TurnAngleBetween(int startAngle, int& endAngle);
// Sets up segment `segment`: its coefficients, the start and end headings and the turn.
void SetUpSegment(FlyMovies& flight, int segment);
