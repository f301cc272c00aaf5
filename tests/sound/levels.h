// Level figures of what the mixer puts out and of effect samples, shared by
// the sound and soak suites and tools/sound/soundlevels.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// RMS and peak (0..32767) of output samples, and the share of them (0..1)
// that the mixer has bent past its soft limit.
struct Level {
  double Rms;
  int Peak;
  double ShareAboveSoftLimit;
};
Level MeasureLevel(const int16_t* samples, size_t count);

// An 8-bit sample as stored: RMS and peak in steps (0..128), and its flat
// tops, the mark of a clipped waveform: runs of three or more equal samples
// within one step of its highest or lowest value, entered and left more
// steeply than a rounded peak would be.
struct SampleShape {
  double Rms;
  int Peak;
  int FlatTops;
};
SampleShape MeasureSample(const std::vector<int8_t>& data);

// A level as decibels of full scale (full: 32767 for output, 128 for samples).
double Decibels(double level, double full);
