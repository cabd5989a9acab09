/*
 * Holds one process-wide set of options, which starts at the defaults and is replaced whole when
 * set.
 */
#include "services/LaunchOptions.h"

#include <utility>

namespace dl {
namespace {
LaunchOptions& current_options() {
    static LaunchOptions options;
    return options;
}
}  // namespace

const LaunchOptions& launch_options() { return current_options(); }
void set_launch_options(LaunchOptions options) { current_options() = std::move(options); }

}  // namespace dl
