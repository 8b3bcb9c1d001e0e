# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash

# Sourced: the npm packages that drive the browsers and check the SBOM.

# node_packages: installs them into node_modules/ as package-lock.json pins
# them, unless they already are. In the test command one stage installs
# them (prepare.npm), and those that use them wait for it: a second npm ci
# would wipe node_modules/ under the first's feet. package-lock.json pins
# each package's version and digest, so what npm's cache holds is taken
# without asking the registry about it again (--prefer-offline): npm
# still checks each against its digest.
node_packages() {
  [ node_modules/.package-lock.json -nt package-lock.json ] ||
    npm ci --ignore-scripts --no-audit --no-fund --prefer-offline
}
