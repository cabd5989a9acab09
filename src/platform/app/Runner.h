#pragma once
// The program: command line, saved data, content, engine and modules, the first scene, then the
// script, a number of frames, or frames until a quit is asked for. Exit status 0 on success, 1 when
// the run could not start or a script command failed, 2 for a bad command line.
#include <iosfwd>
#include <string_view>

namespace dl {

// version is what --version prints after "driftline ".
int run_app(int argc, char** argv, std::string_view version);

}  // namespace dl
