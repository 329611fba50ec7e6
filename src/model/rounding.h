#pragma once

// value / divisor (divisor > 0) rounded to the nearest whole number, a half to the even neighbour; exact
// for every int value, negative ones included. How a stored time in milliseconds becomes the value of a
// box in seconds or tenths, and how a timer step becomes a share of the progress bar.
int Round_Half_Even(int value, int divisor);
