#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
#   scripts/in-root.sh ROOT COMMAND...
#
# COMMAND in the Debian root ROOT (scripts/lib/roots.sh), as a login there
# runs it: as root, in a login's environment with nothing of the caller's
# but the cache folder, which the root shares, how this machine reaches
# the network, and the jobs its stage may run (scripts/lib/build.sh).
set -euo pipefail
shopt -s inherit_errexit
source "$(dirname "$0")/lib/roots.sh"

environment=(env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
  LANG=C.UTF-8 XDG_CACHE_HOME="$(dirname "$newton_cache")" npm_config_cache="$newton_cache/npm")
for variable in NEWTON_JOBS NODE_EXTRA_CA_CERTS http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY; do
  [ -z "${!variable:-}" ] || environment+=("$variable=${!variable}")
done
root=$1
shift
in_root "$root" "${environment[@]}" "$@"
