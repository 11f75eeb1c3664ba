// What the page costs in Chromium while the torus turns: the CPU time of every process of the
// headless browser (from /proc/PID/stat, user + system), over 10 s of ORBIKA, as a share of one
// core, with the page's own frame rate. Run after ./run --web has built the site:
//   node bench/web/page_cpu.mjs
import {readFileSync, readdirSync} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {launch, serve} from '../../web/tests/browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const ticksPerSecond = 100;  // USER_HZ on Linux

// The browser's process and all its descendants.
function processTree(rootPid) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {}
  }
  const tree = [rootPid];
  for (let i = 0; i < tree.length; ++i) {
    for (const [pid, parent] of parents) if (parent === tree[i]) tree.push(pid);
  }
  return tree;
}

function cpuTicks(pids) {
  let ticks = 0;
  for (const pid of pids) {
    try {
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);  // utime, stime
    } catch {}
  }
  return ticks;
}

const site = await serve(path.join(root, 'build/web/site'));
const chromium = await launch();
const page = await chromium.browser.newPage();
await page.goto(site.url);
await page.waitForFunction(() => window.bramblix.state === 'ready', {timeout: 60000});
await page.mouse.click(400, 300);
for (let i = 0; i < 15 && !(await page.title()).includes('orbika.exe'); ++i) {
  await page.keyboard.press('ArrowRight');
  await new Promise((r) => setTimeout(r, 700));
}
await page.waitForFunction(() => document.title.includes('orbika.exe'), {timeout: 30000});
await new Promise((r) => setTimeout(r, 2000));
const pids = processTree(chromium.browser.process().pid);
const frames = () => page.evaluate(() => new Promise((resolve) => {
  let n = 0;
  const start = performance.now();
  const count = () => (performance.now() - start < 1000 ? (++n, requestAnimationFrame(count)) : resolve(n));
  requestAnimationFrame(count);
}));
const before = cpuTicks(pids);
const started = Date.now();
await new Promise((r) => setTimeout(r, 10000));
const used = (cpuTicks(pids) - before) / ticksPerSecond;
const seconds = (Date.now() - started) / 1000;
console.log(`Chromium, ${pids.length} processes, over ${seconds.toFixed(1)} s of ORBIKA: ` +
            `${used.toFixed(2)} s of CPU = ${(100 * used / seconds).toFixed(0)} % of one core; ` +
            `the page drew ${await frames()} frames in a second; title: ${await page.title()}`);
await chromium.close();
site.stop();
