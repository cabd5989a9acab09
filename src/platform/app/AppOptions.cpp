/*
 * Keeps one AppOptions for the whole process, built with its defaults on first use and replaced
 * whole by set_app_options().
 */
#include "app/AppOptions.h"

#include <utility>

namespace dl {
namespace {
AppOptions& current_options() {
    static AppOptions options;
    return options;
}
}  // namespace

const AppOptions& app_options() { return current_options(); }
void set_app_options(AppOptions options) { current_options() = std::move(options); }

}  // namespace dl
