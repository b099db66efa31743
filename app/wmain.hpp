#pragma once

namespace sncurve {

// Runs the console program from the banner to the end; returns the process exit status.
int wmain();

}  // namespace sncurve
