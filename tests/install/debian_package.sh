#!/usr/bin/env bash
# `cpack -G DEB` from the build tree makes annotrix_VERSION_ARCH.deb: its contents are exactly
# the installed files under /usr, owned by root with the usual modes; its Depends names the
# ncursesw and utf8proc runtimes; apt would install it on this machine; and installed into an empty root
# with dpkg and purged again, it leaves no file or directory behind.
# Usage: debian_package.sh BUILD-DIR VERSION
set -euo pipefail
build=$1 version=$2
expected_files=$(dirname "$0")/expected_files.txt
for tool in cpack dpkg-deb dpkg-shlibdeps dpkg apt-get; do
    command -v "$tool" >/dev/null ||
        { echo "SKIP: $tool is not installed (scripts/install-deps installs dpkg-dev)"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/annotrix-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
arch=$(dpkg --print-architecture)
deb="$work/out/annotrix_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$work/out")"

# Contents: the expected files and the directories that hold them, nothing else.
dpkg-deb -c "$deb" >"$work/contents"
files=$(awk '$1 ~ /^-/ { print $6 }' "$work/contents" | sort)
want=$(sed 's|^|./usr/|' "$expected_files" | sort)
[ "$files" = "$want" ] || fail "package files differ from the expected: $(diff <(echo "$want") <(echo "$files"))"
others=$(awk '$1 !~ /^[-d]/' "$work/contents")
[ -z "$others" ] || fail "the package holds links or special files: $others"
while read -r mode owner _ _ _ path; do
    case $path in
        */) want_mode=drwxr-xr-x ;;
        ./usr/bin/*) want_mode=-rwxr-xr-x ;;
        *) want_mode=-rw-r--r-- ;;
    esac
    [ "$mode" = "$want_mode" ] || fail "$path has mode $mode, expected $want_mode"
    [ "$owner" = root/root ] || fail "$path is owned by $owner"
done <"$work/contents"
# Directories: those that lead to the files, no more.
directories=$(awk '$1 ~ /^d/ { print $6 }' "$work/contents" | sort)
want_directories=$(echo "$want" | awk -F/ '{ p = "."; for (i = 2; i < NF; i++) { p = p "/" $i; print p "/" } }' | sort -u)
[ "$directories" = "$want_directories" ] ||
    fail "package directories differ from the expected: $(diff <(echo "$want_directories") <(echo "$directories"))"

# Control fields.
[ "$(dpkg-deb -f "$deb" Package)" = annotrix ] || fail "Package is '$(dpkg-deb -f "$deb" Package)'"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version is '$(dpkg-deb -f "$deb" Version)'"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 'libncursesw[0-9]+' 'libutf8proc[0-9]+'; do
    grep -Eq "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends does not name $lib: '$depends'"
done

# apt would install it here, its dependencies met (a simulation: nothing changes).
apt-get install -s "$deb" >"$work/apt.log" 2>&1 || fail "apt-get cannot install it: $(cat "$work/apt.log")"
grep -q '^Inst annotrix ' "$work/apt.log" || fail "apt-get would not install annotrix: $(cat "$work/apt.log")"

# Installed into an empty root and purged again, nothing of it stays.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg_here() { dpkg --root="$root" --force-not-root --log=/dev/null "$@" >>"$work/dpkg.log" 2>&1; }
dpkg_here --force-depends -i "$deb" || fail "dpkg -i failed: $(cat "$work/dpkg.log")"
outside_db() { find "$root" -mindepth 1 -path "$root/var" -prune -o -print | sed "s|^$root/||" | sort; }
for f in $(cat "$expected_files"); do
    [ -f "$root/usr/$f" ] || fail "dpkg -i did not place usr/$f"
done
cmp -s "$root/usr/share/annotrix/readme.txt" "$(dirname "$0")/../../readme.txt" ||
    fail "the packaged readme is not the project's readme.txt"
dpkg_here -P annotrix || fail "dpkg -P failed: $(cat "$work/dpkg.log")"
left=$(outside_db)
[ -z "$left" ] || fail "purging the package left: $left"
[ -z "$(dpkg-query --admindir="$root/var/lib/dpkg" -W annotrix 2>/dev/null || true)" ] ||
    fail "dpkg still knows annotrix after the purge"
echo "PASS"
