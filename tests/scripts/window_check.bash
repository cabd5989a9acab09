# Sourced by the window checks. They need an X server to open the game's window in (Xvfb,
# started by xvfb-run), and some of them xdotool to act on it. Where one is missing the check
# cannot run: require_window says so in one line and exits with 77, which ctest reports as
# skipped, so a machine without them never shows such a check as passed.
# Usage: require_window NAME [TOOL...]
require_window() {
    local name=$1 tool
    shift
    for tool in xvfb-run "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "$name: skipped: $tool is not installed"
            exit 77
        fi
    done
    # xvfb-run is there, but the server it starts may not be (Xvfb or xauth missing, or no
    # display it could take).
    local why
    if ! why=$(timeout 30 xvfb-run -a true 2>&1); then
        why=${why%%$'\n'*}
        echo "$name: skipped: no X server could be started${why:+ ($why)}"
        exit 77
    fi
}
