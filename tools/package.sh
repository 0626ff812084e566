#!/usr/bin/env bash
# Writes the downloads into build/package and prints their paths, one a line:
# - verrant-VERSION-win64.zip: verrant.exe and verrant-cli.exe built with MinGW in Release, stripped;
#   README.txt, the short guide with CR LF line ends; user-guide.html, docs/user-guide.md as one
#   page with its pictures inside, which a browser opens with no other file; and demo-tree, the
#   small tree of examples/demo-tree that both guides have the user try first. VERSION is the
#   program's own, from its version resource.
# - verrant-cli-VERSION-linux-ARCH.tar.gz: a folder of that name with verrant-cli, statically linked
#   and stripped, its manual page verrant-cli.1 and README (tools/package/README-linux.txt).
# - verrant-cli_VERSION_DEBARCH.deb: the same program and page, made by cpack from the same build.
#   VERSION of both is the one the built verrant-cli prints.
# Installs missing Debian packages first when run as root.
set -u
cd "$(dirname "$0")/.."
source tools/script-helpers.sh
ensure_packages cmake make g++ g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 zip pandoc nlohmann-json3-dev

version=$(sed -n 's/.*VALUE "ProductVersion", "\([0-9.]*\)".*/\1/p' src/platform/gui/win32/verrant.rc)
name="verrant-$version-win64"
mkdir -p build/logs
# The test command's MinGW build, so that a package after the tests costs no second build.
if ! cmake -S . -B build/mingw -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
        >build/logs/package-build.log 2>&1 ||
    ! cmake --build build/mingw -j2 --target verrant verrant-cli >>build/logs/package-build.log 2>&1; then
    echo "package: the MinGW build failed (see build/logs/package-build.log)" >&2
    exit 2
fi

stage="build/package/$name"
rm -rf "$stage" "build/package/$name.zip" && mkdir -p "$stage"
for program in verrant verrant-cli; do
    x86_64-w64-mingw32-strip -o "$stage/$program.exe" "build/mingw/src/$program.exe" || exit 2
done
sed 's/$/\r/' tools/package/README.txt >"$stage/README.txt"
# The guide quotes the program's texts exactly: no raw TeX (which would drop "\mods" as a command)
# and no smart typography (which would curl the quotes of "Can't").
pandoc --from markdown-raw_tex-smart --standalone --self-contained --resource-path=docs \
    --metadata pagetitle="Verrant user guide" --output "$stage/user-guide.html" docs/user-guide.md || exit 2
cp -r examples/demo-tree "$stage/demo-tree" || exit 2
(cd "$stage" && zip -q -X -r -D "../$name.zip" verrant.exe verrant-cli.exe README.txt user-guide.html demo-tree) ||
    exit 2
echo "build/package/$name.zip"

# One verrant-cli for every Linux of the build's architecture: static, so it asks nothing of the
# machine but the kernel. The build makes the manual page from the program's --help; cpack takes
# that build as it stands (it would otherwise build every other target first).
linux=build/linux-package
if ! cmake -S . -B $linux -DCMAKE_BUILD_TYPE=Release -DVERRANT_TESTS=OFF -DVERRANT_STATIC_CLI=ON \
        -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >>build/logs/package-build.log 2>&1 ||
    ! cmake --build $linux -j2 --target verrant-cli verrant-cli-manpage >>build/logs/package-build.log 2>&1; then
    echo "package: the Linux build failed (see build/logs/package-build.log)" >&2
    exit 2
fi
version=$($linux/src/verrant-cli --version | sed -n 's/^verrant-cli //p')
name="verrant-cli-$version-linux-$(uname -m)"
stage="build/package/$name"
rm -rf "$stage" "build/package/$name.tar.gz" && mkdir -p "$stage"
strip -o "$stage/verrant-cli" $linux/src/verrant-cli &&
    cp $linux/verrant-cli.1 "$stage/verrant-cli.1" &&
    cp tools/package/README-linux.txt "$stage/README" &&
    tar -czf "build/package/$name.tar.gz" -C build/package --owner=0 --group=0 --numeric-owner "$name" || exit 2
echo "build/package/$name.tar.gz"

deb="verrant-cli_${version}_$(dpkg --print-architecture).deb"
rm -f $linux/*.deb "build/package/$deb"
(cd $linux && cpack >>"$OLDPWD/build/logs/package-build.log" 2>&1) && mv "$linux/$deb" "build/package/$deb" || {
    echo "package: cpack made no $deb (see build/logs/package-build.log)" >&2
    exit 2
}
echo "build/package/$deb"
