#pragma once
// The three stored flight paths: closed B-spline control points in the 1024 x 768 design.
#include <array>

struct FlightPath {
  const int (*points)[2];
  int count;
};

extern const FlightPath kFlightPath1;  // the parrot, right part of the screen
extern const FlightPath kFlightPath2;  // the two gulls, left part
extern const FlightPath kFlightPath3;  // the far gull, left part
