// The browser build under Node is the native player: the same captures of the whole show (the
// same names, and in each the same pixels and palette), and the same answer to a program that is
// not there.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdtempSync, readdirSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {readIndexedPng} from './png.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const showDir = process.env.BRAMBLIX_SHOW_DIR || path.join(root, 'build-test/show');
const nodeBuild = path.join(root, 'build/web/node/bramblix.js');

function capture(command, args, dir) {
  const run = spawnSync(command, [...args, '--headless', '--speed', 'max', '--capture', dir],
                        {cwd: showDir, encoding: 'utf8', timeout: 300000});
  assert.equal(run.status, 0, `${command} ${args.join(' ')} failed: ${run.stderr}`);
}

function assertSameCaptures(nativeDir, webDir) {
  const names = readdirSync(nativeDir).sort();
  assert.ok(names.length > 0, 'the native show wrote no captures');
  assert.deepEqual(readdirSync(webDir).sort(), names);
  for (const name of names) {
    const a = readIndexedPng(path.join(nativeDir, name));
    const b = readIndexedPng(path.join(webDir, name));
    assert.ok(a.pixels.equals(b.pixels), `${name}: the pixels differ`);
    assert.ok(a.palette.equals(b.palette), `${name}: the palettes differ`);
  }
  return names.length;
}

test('Node writes the native captures of the whole show', () => {
  const scratch = mkdtempSync(path.join(tmpdir(), 'bramblix-web-captures-'));
  try {
    const nativeDir = path.join(scratch, 'native');
    const webDir = path.join(scratch, 'web');
    capture(path.join(showDir, 'bramblix'), [], nativeDir);
    capture(process.execPath, ['--no-experimental-fetch', nodeBuild], webDir);
    console.log(`the whole show: ${assertSameCaptures(nativeDir, webDir)} captures, the same`);
  } finally {
    rmSync(scratch, {recursive: true, force: true});
  }
});

test('a program that is not there is refused as the native player refuses it', () => {
  const run = (command, args) =>
    spawnSync(command, [...args, '--headless', 'nothere.exe'], {cwd: showDir, encoding: 'utf8'});
  const native = run(path.join(showDir, 'bramblix'), []);
  const web = run(process.execPath, ['--no-experimental-fetch', nodeBuild]);
  assert.equal(web.status, native.status);
  assert.match(web.stderr, /cannot find the program nothere\.exe in the current directory/);
  assert.equal(web.stderr, native.stderr);
});
