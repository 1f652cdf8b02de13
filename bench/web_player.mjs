// The web player's figures in headless Chromium (run by tools/bench-web.sh):
//   page_bytes      size of plexida.html                                     (goal <= 2 MB)
//   first_frame_ms  opening a one-file lesson to its first frame on the canvas, median of
//                   fresh loads, with the page's marks on the way (ms since the navigation):
//                   parsed (the HTML up to the WebAssembly's element), decoded, compiled,
//                   instantiated, ready (runtime started), run (the lesson starts), first
//                   frame (painted at the lesson's first pause, whose wait is not counted),
//                   first present (the next animation frame)                 (goal <= 300 ms)
//   drag_pass_ms    BM_DragPass500 of bench/runtime.cpp in the page: the same script and timed
//                   events on the headless display, real ms per pass; rounds alternate with
//                   the native benchmark (PLX_NATIVE_BENCH), medians of both  (goal <= 2x native)
// Environment: PLX_PAGE (plexida.html), PLX_LESSON_PAGE (a one-file lesson made by --html),
// PLX_NATIVE_BENCH (build/bench/bench_runtime), PLX_TMP, PLX_LOADS, PLX_ROUNDS.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import puppeteer from 'puppeteer-core';

const loads = Number(process.env.PLX_LOADS || 15), rounds = Number(process.env.PLX_ROUNDS || 5);
const median = (v) => { const s = [...v].sort((a, b) => a - b), n = s.length;
                        return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2; };
const round1 = (x) => Math.round(x * 10) / 10;

const page_bytes = fs.statSync(process.env.PLX_PAGE).size;
const browser = await puppeteer.launch({
  executablePath: process.env.PLX_CHROMIUM || '/usr/bin/chromium', headless: true,
  protocolTimeout: 600000,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--user-data-dir=' + process.env.PLX_TMP + '/profile'],
});

// Opening to first frame: fresh tabs, one after the other.
const kMarks = ['parsed', 'decoded', 'compiled', 'instantiated', 'ready', 'run', 'first-frame',
                'first-present'];
const marks = Object.fromEntries(kMarks.map((m) => [m, []]));
const firsts = [];
for (let i = 0; i < loads; ++i) {
  const page = await browser.newPage();
  await page.goto('file://' + process.env.PLX_LESSON_PAGE);
  await page.waitForFunction(() => performance.getEntriesByName('plexida-first-present').length > 0,
                             { timeout: 60000, polling: 20 });
  const times = await page.evaluate((names) => Object.fromEntries(names.map((n) => {
    const e = performance.getEntriesByName('plexida-' + n)[0];
    return [n, e ? e.startTime : -1];
  })), kMarks);
  firsts.push(await page.evaluate(() => plexida.firstFrameMs));
  for (const m of kMarks) marks[m].push(times[m]);
  await page.close();
}

// The 500-object drag (as bench/runtime.cpp writes it).
let script = 'IPOINT A, 320, 230\n';
for (let i = 0; i < 100; ++i) script += `IPOINT Q${i}, ${20 + 6 * i}, ${30 + 4 * i}\n`;
script += 'CALL drag\nEND\nINTERACTION drag\nCLICKABLE A\n';
for (let i = 0; i < 100; ++i)
  script += `l${i} = LINE A, Q${i}\nm${i} = MIDLINE A, Q${i}\nX${i} = CROSS l${i}, m${i}\n` +
            `k${i} = CIRCLE X${i}, A\nM${i} = MIDDLE A, Q${i}\n`;
script += 'REPEAT\n';
let events = '3000 down 320 230\n';
for (let i = 1; i <= 1000; ++i) events += `${3000 + 2 * i} move ${320 + (i % 200)} ${230 + (i % 100)}\n`;
events += `${3000 + 2000 + 10} up\n${3000 + 2000 + 100} key Esc\n`;
const page = await browser.newPage();
await page.goto('file://' + process.env.PLX_PAGE);
await page.waitForFunction(() => window.plexida && plexida.state !== 'loading', { timeout: 60000 });
const web = [], native = [];
for (let i = 0; i < rounds; ++i) {
  // Three passes in the page (as the native benchmark's three iterations), then the native run.
  let sum = 0;
  for (let k = 0; k < 3; ++k) sum += await page.evaluate((s, e) => plexida.measureHeadless(s, e), script, events);
  web.push(sum / 3);
  if (process.env.PLX_NATIVE_BENCH) {
    const out = execFileSync(process.env.PLX_NATIVE_BENCH,
                             ['--benchmark_filter=BM_DragPass500/', '--benchmark_format=json'],
                             { stdio: ['ignore', 'pipe', 'ignore'] }).toString();
    native.push(JSON.parse(out).benchmarks[0].ms_per_pass);
  }
}
await browser.close();

const result = {
  page_bytes,
  first_frame_ms: round1(median(firsts)), first_frame_all: firsts.map(round1),
  marks_median_ms: Object.fromEntries(kMarks.map((m) => [m, round1(median(marks[m]))])),
  drag_pass_ms: Math.round(median(web) * 1000) / 1000, drag_pass_all: web.map((x) => Math.round(x * 1000) / 1000),
};
if (native.length) {
  result.native_drag_pass_ms = Math.round(median(native) * 1000) / 1000;
  result.native_drag_pass_all = native.map((x) => Math.round(x * 1000) / 1000);
  result.web_over_native = Math.round(median(web) / median(native) * 100) / 100;
}
console.log(JSON.stringify(result, null, 1));
