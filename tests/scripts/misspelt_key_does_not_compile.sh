#!/bin/bash
# A key, pad control or axis that code names is checked while compiling: the right spelling
# builds, a misspelt one stops the compile with an error naming the check.
set -euo pipefail
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
compiler=${CXX:-c++}

check() {  # check FUNCTION NAME SHOULD_COMPILE [ERROR]
    printf '#include "input/KeyNames.h"\nconstexpr auto name = dl::%s("%s");\nint main() { return static_cast<int>(name.size()); }\n' \
        "$1" "$2" >"$work/names.cpp"
    status=0
    "$compiler" -std=c++20 -fsyntax-only -I"$source_dir/src/platform" "$work/names.cpp" 2>"$work/err" || status=$?
    if [ "$3" = yes ]; then
        [ "$status" = 0 ] || { echo "$1(\"$2\") does not compile:"; cat "$work/err"; exit 1; }
    else
        [ "$status" != 0 ] || { echo "$1(\"$2\") compiled"; exit 1; }
        grep -q "$4" "$work/err" || { echo "$1(\"$2\") failed for another reason:"; cat "$work/err"; exit 1; }
    fi
}

check key_name Space yes
check key_name "Left Shift" yes
check key_name Spcae no not_an_sdl_key_name
check key_name space no not_an_sdl_key_name
check pad_button_name dpup yes
check pad_button_name dp_up no not_an_sdl_gamepad_button_name
check pad_axis_name leftx yes
check pad_axis_name a no not_an_sdl_gamepad_axis_name
check axis_name Horizontal yes
check axis_name Horizonal no not_an_input_axis_name
