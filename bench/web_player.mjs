// The web player's figures in headless Chromium (run by tools/bench-web.sh):
//   page_bytes        size of plexida.html                               (goal <= 2 MB)
//   first_frame_ms    opening a one-file lesson to its first frame       (goal <= 300 ms)
//   drag_pass_ms      BM_DragPass500 of bench/runtime.cpp in the page: the same script and
//                     timed events on the headless display, real ms per pass
//                                                                        (goal <= 2x native)
// Environment: PLX_PAGE (plexida.html), PLX_LESSON_PAGE (a one-file lesson made by --html).
import fs from 'node:fs';
import puppeteer from 'puppeteer-core';

const page_bytes = fs.statSync(process.env.PLX_PAGE).size;
const browser = await puppeteer.launch({
  executablePath: process.env.PLX_CHROMIUM || '/usr/bin/chromium', headless: 'new',
  protocolTimeout: 600000,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--user-data-dir=' + process.env.PLX_TMP + '/profile'],
});

// Opening to first frame: the best of five fresh loads.
const firsts = [];
for (let i = 0; i < 5; ++i) {
  const page = await browser.newPage();
  await page.goto('file://' + process.env.PLX_LESSON_PAGE);
  await page.waitForFunction(() => window.plexida && plexida.firstFrameMs >= 0, { timeout: 60000, polling: 20 });
  firsts.push(await page.evaluate(() => plexida.firstFrameMs));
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
const passes = [];
for (let i = 0; i < 3; ++i) passes.push(await page.evaluate((s, e) => plexida.measureHeadless(s, e), script, events));
await browser.close();
console.log(JSON.stringify({ page_bytes, first_frame_ms: Math.min(...firsts), first_frame_all: firsts,
                             drag_pass_ms: Math.min(...passes), drag_pass_all: passes }));
