#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# Writes the release's software bill of materials, in CycloneDX JSON:
#
#   scripts/sbom.sh DIST SDL_SOURCE VERSION OUT
#
# It lists each artifact of DIST with its SHA-256 and, inside it, each
# component of others' that it bundles, from the list that the notices are
# made from (scripts/lib/components.sh): name, version, license, and the
# Debian package it came from. The Debian packages bundle none (the
# program links Debian's own SDL2), nor do the source archive and the
# Debian source package. The same files give the
# same bytes: its time is SOURCE_DATE_EPOCH's, and its serial number comes
# from the artifacts' digests.
set -euo pipefail
shopt -s inherit_errexit
source "$(dirname "$0")/lib/components.sh"

dist=$1 sdl_source=$2 version=$3 out=$4
: "${SOURCE_DATE_EPOCH:?sbom.sh: SOURCE_DATE_EPOCH is not set}"

# component NAME VERSION LICENSE PACKAGE=VERSION HEADING SOURCE: one
# component as a CycloneDX object, inside the artifact named in $artifact.
component() {
  cat >/dev/null
  local package=${4%%=*} package_version=${4#*=} arch
  # Debian's purl names the package's architecture; SDL2 comes from its
  # source package.
  arch=$(dpkg-query -W -f='${Architecture}' "$package" 2>/dev/null || echo source)
  jq -n --arg artifact "$artifact" --arg name "$1" --arg version "$2" --arg license "$3" \
    --arg package "$package" --arg package_version "$package_version" --arg arch "$arch" --arg heading "$5" '{
      type: "library",
      "bom-ref": "\($artifact)#\($name)",
      name: $name,
      version: $version,
      description: $heading,
      licenses: (if ($license | test(" ")) then [{expression: $license}] else [{license: {id: $license}}] end),
      purl: "pkg:deb/debian/\($package)@\($package_version | @uri)?arch=\($arch)"
    }'
}

# artifact FILE TARGET...: the artifact FILE of DIST with the components
# that the builds named by TARGET bundle.
artifact() {
  artifact=$1
  shift
  local target inside sha256
  inside=$(for target in "$@"; do components "$target" "$sdl_source"; done | jq -s .)
  sha256=$(sha256sum "$dist/$artifact" | cut -d' ' -f1)
  jq -n --arg name "$artifact" --arg sha256 "$sha256" \
    --argjson inside "$inside" '{
      type: "file",
      "bom-ref": $name,
      name: $name,
      hashes: [{alg: "SHA-256", content: $sha256}]
    } + (if ($inside | length) > 0 then {components: $inside} else {} end)'
}

base=newton-fractal-$version
artifacts=$(
  for file in "$dist"/newton-fractal_* "$dist"/newton-fractal-dbgsym_*; do
    artifact "${file##*/}"
  done
  artifact "$base-windows-x86_64.zip" windows
  artifact "$base-windows-x86_64-setup.exe" windows setup
  artifact "$base-web.zip" web
  artifact "$base.tar.gz"
)
# A name-based UUID (version 5's layout) from the artifacts' digests.
digest=$(jq -r '.hashes[0].content' <<<"$artifacts" | sha256sum | cut -c1-32)
uuid="${digest:0:8}-${digest:8:4}-5${digest:13:3}-a${digest:17:3}-${digest:20:12}"

jq -s --arg version "$version" --arg uuid "$uuid" \
  --arg time "$(date -u -d "@$SOURCE_DATE_EPOCH" +%Y-%m-%dT%H:%M:%SZ)" '{
    bomFormat: "CycloneDX",
    specVersion: "1.6",
    serialNumber: "urn:uuid:\($uuid)",
    version: 1,
    metadata: {
      timestamp: $time,
      component: {
        type: "application",
        "bom-ref": "newton-fractal",
        name: "newton-fractal",
        version: $version,
        licenses: [{license: {id: "MIT"}}]
      }
    },
    components: .
  }' <<<"$artifacts" >"$out"
