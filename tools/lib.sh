# Shared by ./run, ./test and the scripts of tools/: where things go and how we speak.
# Sourced, never run.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${KGP_BUILD:-$ROOT/build}
# Downloads and unpacked third-party sources outlive `build/`, and are shared by every checkout.
if [ -n "${KGP_CACHE:-}" ]; then
    CACHE=$KGP_CACHE
elif [ -n "${SUDO_USER:-}" ] && [ "$(id -u)" = 0 ]; then
    CACHE=$(getent passwd "$SUDO_USER" | cut -d: -f6)/.cache/kglidepad
else
    CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/kglidepad
fi

say() { printf '\033[1m==>\033[0m %s\n' "$*" >&2; }
die() {
    # die CAUSE [CURE]
    printf '\033[31merror:\033[0m %s\n' "$1" >&2
    [ -n "${2:-}" ] && printf '  cure: %s\n' "$2" >&2
    exit 1
}

as_root() {
    if [ "$(id -u)" = 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        die "installing packages needs root, and sudo is not installed" "run the same command once as root (su -c), or install sudo"
    fi
}

# The 64-bit Wine loader; the plain `wine` breaks on kernels that refuse 32-bit code.
wine64_loader() {
    local w
    for w in /usr/lib/wine/wine64 "$(command -v wine64 2>/dev/null)"; do
        [ -x "$w" ] && { echo "$w"; return; }
    done
    return 1
}

# The 32-bit Wine loader, run directly; false where the kernel refuses 32-bit code.
kernel_runs_32bit() { /usr/lib/wine/wine --version >/dev/null 2>&1; }

# ---- Building --------------------------------------------------------------------------------

use_ccache() {
    export CCACHE_DIR=${CCACHE_DIR:-$CACHE/ccache} CCACHE_BASEDIR=$ROOT CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=5G
}

# Configures the build of TARGET (x86|x64) under $BUILD/TARGET once.
configure() {
    local target=$1 dir=$BUILD/$1
    [ -f "$dir/build.ninja" ] && return
    say "configuring the $target build"
    mkdir -p "$BUILD"
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-$target.cmake" \
        -DKGP_THIRD_PARTY="$CACHE/third_party" -DKGP_WERROR=ON -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache >"$BUILD/configure-$target.log" 2>&1 \
        || { tail -n 30 "$BUILD/configure-$target.log"; die "configuring $target failed (see $BUILD/configure-$target.log)"; }
}

# ---- Wine -------------------------------------------------------------------------------------
# Each target has a template prefix; every test program and every run gets a clone of it, so that
# programs running side by side never share a registry or named objects.

WINE32_ROOT=$CACHE/wine32-root

# Sets up the environment for TARGET (x86|x64) and PREFIX; WINE_CMD is then the loader to call.
wine_env() {
    local target=$1 prefix=$2
    export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all}
    export WINEDLLOVERRIDES="mscoree,mshtml,winedbg.exe="
    unset WINELOADER WINESERVER
    # Code page 936, as on the product's machines; set for Wine only, the shell keeps its own.
    local locale=(env LOCPATH="$CACHE/locale" LC_ALL=zh_CN.UTF-8)
    if [ "$target" = x64 ]; then
        export WINEARCH=win64
        WINE_CMD=("${locale[@]}" "$(wine64_loader)")
    elif [ -z "${KGP_EMULATE32:-}" ] && kernel_runs_32bit; then
        export WINEARCH=win32
        WINE_CMD=("${locale[@]}" /usr/lib/wine/wine)
    else
        # The kernel refuses 32-bit code: the loader runs under qemu-i386, and Wine starts every
        # child through the preloader name, which leads back to the emulator.
        export WINEARCH=win32 WINELOADER=$WINE32_ROOT/usr/lib/wine/wine WINESERVER=/usr/lib/wine/wineserver64
        prepare_wine32_root
        WINE_CMD=("${locale[@]}" "$WINE32_ROOT/usr/lib/wine/wine-preloader" "$WINELOADER")
    fi
}

prepare_wine32_root() {
    [ -x "$WINE32_ROOT/usr/lib/wine/wine-preloader" ] && return
    [ -x "$CACHE/qemu/usr/bin/qemu-i386" ] || die "the emulator for 32-bit programs is missing" "run tools/setup"
    mkdir -p "$WINE32_ROOT/usr/lib/wine"
    cp /usr/lib/wine/wine "$WINE32_ROOT/usr/lib/wine/wine"
    ln -sfn /usr/lib/i386-linux-gnu "$WINE32_ROOT/usr/lib/i386-linux-gnu"
    ln -sfn /usr/share "$WINE32_ROOT/usr/share"
    printf '#!/bin/sh\nexec "%s" "$@"\n' "$CACHE/qemu/usr/bin/qemu-i386" >"$WINE32_ROOT/usr/lib/wine/wine-preloader"
    chmod +x "$WINE32_ROOT/usr/lib/wine/wine-preloader"
}

wineserver_for() { if [ -n "${WINESERVER:-}" ]; then echo "$WINESERVER"; else echo /usr/lib/wine/wineserver64; fi; }

# Raised whenever the template's settings change, so that old templates and their clones are made anew.
TEMPLATE_STAMP=2

# The template prefix of TARGET under WINEDIR, made once (a lock keeps parallel callers apart).
ensure_template() {
    local target=$1 winedir=$2 template=$2/template
    [ "$(cat "$template/.ready" 2>/dev/null)" = "$TEMPLATE_STAMP" ] && return
    mkdir -p "$winedir"
    (
        flock 9
        [ "$(cat "$template/.ready" 2>/dev/null)" = "$TEMPLATE_STAMP" ] && exit 0
        say "making the $target Wine prefix"
        rm -rf "$template"
        wine_env "$target" "$template"
        local log=$winedir/template.log
        "${WINE_CMD[@]}" wineboot --init >"$log" 2>&1 || die "wineboot failed for $target (see $log)" "delete $template and run again"
        # GDI+ draws nothing in a missing font: the product's fonts fall back to WenQuanYi.
        local font
        for font in "Microsoft YaHei" "微软雅黑" "宋体" "SimSun" "Segoe UI"; do
            "${WINE_CMD[@]}" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" /t REG_SZ \
                /d "WenQuanYi Micro Hei" /f >>"$log" 2>&1
        done
        # Without a window manager, Wine waits two seconds for one to withdraw every managed window it
        # destroys; our windows are pop-ups that need none.
        "${WINE_CMD[@]}" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >>"$log" 2>&1
        "$(wineserver_for)" -w
        echo "$TEMPLATE_STAMP" >"$template/.ready"
    ) 9>"$winedir/.template.lock"
}

# A private prefix NAME under WINEDIR: the template's DLL folders hard-linked, the rest copied.
clone_prefix() {
    local winedir=$1 name=$2 prefix=$1/$2
    [ "$(cat "$prefix/.ready" 2>/dev/null)" = "$TEMPLATE_STAMP" ] && return
    rm -rf "$prefix"
    cp -al "$winedir/template" "$prefix.tmp"
    find "$prefix.tmp" -type f -links +1 -not -path '*/system32/*' -not -path '*/syswow64/*' \
        -exec sh -c 'for f; do cp -p "$f" "$f.copy" && mv "$f.copy" "$f"; done' _ {} +
    mv "$prefix.tmp" "$prefix"
    echo "$TEMPLATE_STAMP" >"$prefix/.ready"
}

# The prefix NAME under WINEDIR made anew from the template, so that nothing an earlier run left in it
# (a setting changed by hand, a value that a stopped test never put back) carries over into this one.
fresh_prefix() {
    rm -rf "${1:?}/${2:?}"
    clone_prefix "$1" "$2"
}

# ---- Displays ---------------------------------------------------------------------------------

# Starts a virtual display with a compositor (layered windows blend only under one); sets DISPLAY
# and DISPLAY_PIDS. The X server picks a free number itself.
start_display() {
    local fifo number
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    DISPLAY_PIDS=$!
    read -r -t 20 number <"$fifo" || true
    rm -f "$fifo"
    [ -n "$number" ] || die "the virtual display did not start" "is xvfb installed? run tools/setup"
    export DISPLAY=:$number
    xcompmgr >/dev/null 2>&1 &
    DISPLAY_PIDS="$DISPLAY_PIDS $!"
}

stop_display() { [ -n "${DISPLAY_PIDS:-}" ] && kill $DISPLAY_PIDS 2>/dev/null; DISPLAY_PIDS=; }

# ---- Processes --------------------------------------------------------------------------------

# Private memory of a Linux process as Windows counts private bytes (its anonymous pages), in MB.
# Not the pages that no other process maps: those take in the libraries' and fonts' pages as other
# Wine processes happen to map them or not.
private_mb() { awk '/^Anonymous:/ { kb += $2 } END { printf "%.1f", kb / 1024 }' "/proc/$1/smaps_rollup"; }
