// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

// A release's SBOM, as a distributor reads it:
//
//   node tests/SbomTest.js DIST
//
// The one *.cdx.json of DIST passes CycloneDX's own JSON schema (strict,
// from the CycloneDX library, which checks license ids against SPDX's
// list). It lists each file that SHA256SUMS lists but itself, with the same
// SHA-256, and nothing else at the top; every component inside an artifact
// has a version, a license and the Debian package it came from. The Windows
// files and the web zip bundle SDL2, the setup program NSIS too, and the
// Debian package and the source archive bundle nothing.

'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const CDX = require('@cyclonedx/cyclonedx-library');

async function main() {
  const dist = process.argv[2];
  const sboms = fs.readdirSync(dist).filter(f => f.endsWith('.cdx.json'));
  assert.strictEqual(sboms.length, 1, `one SBOM in ${dist}, not ${sboms.length}`);
  const text = fs.readFileSync(path.join(dist, sboms[0]), 'utf8');
  const bom = JSON.parse(text);

  const errors = await new CDX.Validation.JsonStrictValidator(bom.specVersion).validate(text);
  assert.strictEqual(errors, null, `not valid CycloneDX ${bom.specVersion}: ${JSON.stringify(errors, null, 1)}`);

  const sums = new Map(fs.readFileSync(path.join(dist, 'SHA256SUMS'), 'utf8').trim().split('\n')
    .map(line => line.split(/ [ *]/).reverse())
    .filter(([name]) => name !== sboms[0]));
  const listed = new Map(bom.components.map(c => [c.name, c]));
  assert.deepStrictEqual([...listed.keys()].sort(), [...sums.keys()].sort(), 'the artifacts');
  for (const [name, sha256] of sums) {
    const artifact = listed.get(name);
    assert.strictEqual(artifact.type, 'file', name);
    assert.deepStrictEqual(artifact.hashes, [{ alg: 'SHA-256', content: sha256 }], `${name}'s digest`);
    const inside = (artifact.components || []).map(c => c.name).sort();
    const want = name.endsWith('-setup.exe') ? ['NSIS', 'SDL2', 'libgcc, libstdc++', 'winpthreads']
      : name.endsWith('-windows-x86_64.zip') ? ['SDL2', 'libgcc, libstdc++', 'winpthreads']
        : name.endsWith('-web.zip') ? ['Emscripten', 'SDL2', 'musl'] : [];
    assert.deepStrictEqual(inside, want, `what ${name} bundles`);
    for (const c of artifact.components || []) {
      assert.match(c.version, /^[0-9][0-9A-Za-z.+~]*$/, `${name}: ${c.name}'s version`);
      assert.strictEqual(c.licenses.length, 1, `${name}: ${c.name}'s license`);
      assert.match(c.purl, /^pkg:deb\/debian\/[a-z0-9.+-]+@[^?]+\?arch=[a-z0-9]+$/, `${name}: where ${c.name} came from`);
    }
  }
  assert.strictEqual(bom.metadata.component.version, path.basename(sboms[0]).match(/-([0-9.]+)\.cdx\.json$/)[1],
    'the release\'s version');
  console.log(`${sboms[0]}: valid CycloneDX ${bom.specVersion}, ${sums.size} artifacts`);
}

main().catch(e => {
  console.error(e.message);
  process.exit(1);
});
