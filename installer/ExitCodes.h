// The installer's exit codes, for whoever starts it from a script (listed in README.md).
#pragma once

constexpr unsigned ExitSuccess = 0;
// The installation failed, or an unexpected error ended the run.
constexpr unsigned ExitInstallFailed = 1;
// A switch or its value was refused, or the run needs the wizard, which this build lacks.
constexpr unsigned ExitCommandLineRefused = 2;
// Another copy runs, or the question about a newer installed version was answered No (a
// silent run answers No unless "-force" is given).
constexpr unsigned ExitNotContinued = 3;
// The restart as administrator was declined or could not start.
constexpr unsigned ExitElevationRefused = 4;
