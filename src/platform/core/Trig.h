// Sine and cosine of floats computed the same way in every build: the desktop's C library's
// method (double-precision polynomials, a 192-bit 4/pi for large arguments), written out so
// that the browser's build, whose C library computes them otherwise, gets the same bits and
// so the same simulation. The browser's build routes sinf, cosf and sincosf through these.
#pragma once

namespace trig {

void both(float x, float& sine, float& cosine);
float sin(float x);
float cos(float x);

}  // namespace trig
