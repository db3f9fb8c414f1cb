// The show's entry point: what main() was on the PC. Both programs call it
// with their command line once their host has set up the virtual PC.
#pragma once

int ShowMain(int argc, char** argv);

// The show's own exit status when it cannot start: data.dt1 or data.dt2
// cannot be used, or there is no memory for the back buffer.
constexpr int StartUpFailureStatus = 1;
