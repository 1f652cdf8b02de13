// The web player in headless Chromium (DevTools protocol through puppeteer-core): lessons run
// to their end with the native program's pixels, the bar's buttons, dragging, the error report,
// a one-file lesson from file://, and bad input; and the one-file lesson in headless Firefox
// (WebDriver BiDi). Run by tools/test-web.sh, which gives:
//   PLX_NATIVE  the native plexida program     PLX_PAGE   the built plexida.html
//   PLX_ROOT    the source tree                PLX_TMP    a scratch folder
//   PLX_CHROMIUM, PLX_FIREFOX   the browsers (default Debian's chromium and firefox-esr)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

const native = process.env.PLX_NATIVE, pagePath = process.env.PLX_PAGE;
const root = process.env.PLX_ROOT, tmp = process.env.PLX_TMP;
const pageUrl = 'file://' + pagePath;
const examples = path.join(root, 'examples');
const kFast = 20;  // lessons run 20 times faster than the wall clock where pacing is not tested

const browser = await puppeteer.launch({
  executablePath: process.env.PLX_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  protocolTimeout: 600000,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--user-data-dir=' + path.join(tmp, 'chromium-profile'), '--window-size=1200,900'],
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const results = [];
async function test(name, body) {
  const started = Date.now();
  try {
    await body();
    results.push([name, 'ok']);
    console.log(`ok   ${name} (${Date.now() - started} ms)`);
  } catch (e) {
    results.push([name, 'FAILED']);
    console.log(`FAIL ${name}\n${e.stack}`);
  }
}

// ---- Helpers -----------------------------------------------------------------------------

async function openPlayer(url = pageUrl) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1200, height: 900 });
  page.on('pageerror', (e) => console.log('  page error:', e.message));
  await page.goto(url);
  await page.waitForFunction(() => window.plexida && plexida.state !== 'loading',
                             { timeout: 60000 });
  return page;
}

const state = (page) => page.evaluate(() => plexida.state);

async function waitState(page, wanted, timeout = 60000) {
  await page.waitForFunction((w) => w.includes(plexida.state), { timeout, polling: 50 },
                             [].concat(wanted));
}

// Starts a lesson from its file; does not wait for its end.
async function startLesson(page, file, speed = kFast) {
  const bytes = [...fs.readFileSync(file)];
  await page.evaluate((b, name, s) => { window.lessonDone = plexida.load(new Uint8Array(b), { name, speed: s }); },
                      bytes, path.basename(file), speed);
  await waitState(page, ['running', 'ended', 'error']);
}

function decodePng(dataOrBuffer) {
  const buffer = typeof dataOrBuffer === 'string'
    ? Buffer.from(dataOrBuffer.slice(dataOrBuffer.indexOf(',') + 1), 'base64') : dataOrBuffer;
  return PNG.sync.read(buffer);
}
async function screenshot(page) { return decodePng(await page.evaluate(() => plexida.screenshot())); }

// Pixels that differ in RGB (the page's PNG has alpha, the native one not).
function differences(a, b, box) {
  assert.equal(a.width, b.width, 'widths');
  assert.equal(a.height, b.height, 'heights');
  const [x0, y0, x1, y1] = box || [0, 0, a.width, a.height];
  let count = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x) {
      const i = (y * a.width + x) * 4;
      if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2]) ++count;
    }
  return count;
}

// Waits until the picture has not changed for `quietMs` (the lesson waits for the user).
async function waitQuiet(page, quietMs = 1500, timeout = 120000) {
  const end = Date.now() + timeout;
  let last = await page.evaluate(() => plexida.screenshot()), since = Date.now();
  while (Date.now() < end) {
    await sleep(250);
    if ((await state(page)) !== 'running') return;
    const now = await page.evaluate(() => plexida.screenshot());
    if (now !== last) { last = now; since = Date.now(); } else if (Date.now() - since >= quietMs) return;
  }
  throw new Error('the lesson never came to rest');
}

// Presses Enter (Resume) whenever the lesson comes to rest, until it has ended; the native
// runs get an Enter every 30 s of their virtual time (kResumes), which each lesson here needs
// to come to rest in.
async function resumeUntilEnded(page) {
  for (let i = 0; i < 10 && (await state(page)) === 'running'; ++i) {
    await waitQuiet(page);
    if ((await state(page)) !== 'running') break;
    await page.keyboard.press('Enter');
    await sleep(300);
  }
  await waitState(page, 'ended', 10000);
}
const kResumes = Array.from({ length: 10 }, (_, i) => `${30000 * (i + 1)} key Enter\n`).join('');

// The native program's headless picture of a lesson, with timed input.
function nativeSnapshot(lesson, events, name) {
  const input = path.join(tmp, name + '.events'), png = path.join(tmp, name + '.png');
  fs.writeFileSync(input, events);
  execFileSync(native, ['--headless', '--input', input, '--snapshot', png, lesson], { stdio: 'pipe' });
  return decodePng(fs.readFileSync(png));
}

// A one-file lesson of an example, made by the native program.
function oneFileLesson(example, out) {
  execFileSync(native, ['--html', out, path.join(examples, example + '.plx')],
               { env: { ...process.env, PLEXIDA_PLAYER: pagePath }, stdio: 'pipe' });
}

// Watches what a page asks of the network: `requests` as the browser reports them.
function watchRequests(page) {
  const requests = [];
  page.on('request', (r) => requests.push(r.url()));
  return requests;
}

// Nothing but the page's own file went out, neither as the browser saw it nor as the page's
// resource timing lists it; then a request made on purpose (an image from a local server) is
// seen, so the watch itself works in this browser.
async function assertNothingFetched(page, requests) {
  const foreign = requests.filter((u) => !/^(file|data|blob):/.test(u));
  assert.deepEqual(foreign, [], 'nothing fetched from anywhere');
  assert.deepEqual(await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name)), [],
                   'no resource loaded');
  const hits = [];
  const server = http.createServer((q, s) => { hits.push(q.url); s.end(); });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  try {
    const url = `http://127.0.0.1:${server.address().port}/probe.png`;
    await page.evaluate((u) => { new Image().src = u; }, url);
    for (let i = 0; i < 100 && !(hits.length && requests.includes(url)); ++i) await sleep(50);
    assert.deepEqual(hits, ['/probe.png'], 'the probe reached the server');
    assert.ok(requests.includes(url), 'the request watch sees what the page fetches');
  } finally {
    server.close();
  }
}

// Page coordinates of a framebuffer pixel's centre.
async function pagePoint(page, x, y) {
  return page.evaluate((x, y) => {
    const c = document.getElementById('screen'), r = c.getBoundingClientRect();
    return [r.left + (x + 0.5) * r.width / c.width, r.top + (y + 0.5) * r.height / c.height];
  }, x, y);
}
async function click(page, x, y) {
  const [px, py] = await pagePoint(page, x, y);
  await page.mouse.click(px, py);
}
const barY = 470;  // the bar's rows are 460 to 479 on the 640 x 480 screen

// ---- The tests ---------------------------------------------------------------------------

const nativePictures = {};

await test('three example lessons end with the native program\'s pixels', async () => {
  const page = await openPlayer();
  for (const name of ['thales', 'circumcircle', 'parallels']) {
    const lesson = path.join(examples, name + '.plx');
    nativePictures[name] = nativeSnapshot(lesson, kResumes, name);
    await startLesson(page, lesson);
    await resumeUntilEnded(page);
    assert.equal(await page.evaluate(() => plexida.report), '');
    const shot = await screenshot(page);
    assert.equal(differences(shot, nativePictures[name]), 0, name + ': pixels differ');
  }
  const title = await page.evaluate(() => document.getElementById('screen').getAttribute('aria-label'));
  assert.match(title, /Parallel/i, 'the canvas is labelled with the lesson\'s title');
  const spoken = await page.evaluate(() => document.getElementById('narration').textContent);
  const firstText = fs.readFileSync(path.join(examples, 'parallels.plx'), 'latin1').match(/^TEXT "([^"]*)"/m)[1];
  assert.ok(spoken.includes(firstText), 'TEXT reaches the live region');
  await page.close();
});

// A construction of six steps at PACE (a pause after each), the bar's buttons clicked in it.
const kBarLesson = 'TITLE "Bar"\nTEXTWINDOW 450, 10, 185, 440\nPOINT A, 100, 100\nPOINT B, 400, 300\nCALL steps\nEND\n' +
  'CONSTRUCTION steps\nTEXT "Steps"\nAB = LINE A, B\nM = MIDDLE A, B\nk = CIRCLE M, A\n' +
  'm = MIDLINE A, B\nC = CROSS AB, m\nPOINT D, 500, 100\nAD = LINE A, D\nREPEAT\n';

await test('Stop, Resume, Replay and Exit clicked on the bar', async () => {
  const lesson = path.join(tmp, 'bar.plx');
  fs.writeFileSync(lesson, kBarLesson);
  const page = await openPlayer();
  const spoken = () => page.evaluate(() => document.getElementById('narration').textContent.split('Steps').length - 1);
  await startLesson(page, lesson, 2);
  await page.waitForFunction(() => document.getElementById('narration').textContent.includes('Steps'),
                             { timeout: 20000 });
  await sleep(300);
  const before = await screenshot(page);
  await click(page, 60, barY);  // Stop
  await sleep(500);
  const stopped = await screenshot(page);
  assert.ok(differences(stopped, before, [0, 460, 128, 480]) > 0, 'the first button now reads Resume');
  await sleep(3000);
  assert.equal(differences(await screenshot(page), stopped), 0, 'nothing moves while stopped');
  await click(page, 60, barY);  // Resume
  await sleep(2500);
  assert.ok(differences(await screenshot(page), stopped, [0, 0, 640, 460]) > 0, 'the lesson goes on after Resume');
  assert.equal(await state(page), 'running');
  assert.equal(await spoken(), 1);
  await click(page, 190, barY);  // Replay: the construction starts again
  await page.waitForFunction(
    () => document.getElementById('narration').textContent.split('Steps').length - 1 >= 2,
    { timeout: 10000 });
  const t = Date.now();
  await click(page, 320, barY);  // Exit
  await waitState(page, 'ended', 5000);
  assert.ok(Date.now() - t < 5000);
  await page.close();
});

await test('a point dragged in the drag-triangle lesson, the figure following', async () => {
  const lesson = path.join(examples, 'drag-triangle.plx');
  const page = await openPlayer();
  await startLesson(page, lesson, 1);
  await page.waitForFunction(() => document.getElementById('narration').textContent.includes('Drag A'),
                             { timeout: 20000 });
  await sleep(1500);
  const before = await screenshot(page);
  const [ax, ay] = await pagePoint(page, 100, 330);
  await page.mouse.move(ax, ay);
  await page.mouse.down();
  for (let i = 1; i <= 12; ++i) {
    const [x, y] = await pagePoint(page, 100 + 5 * i, 330 - 2.5 * i);
    await page.mouse.move(x, y);
    await sleep(30);
  }
  await sleep(500);
  const during = await screenshot(page);
  assert.ok(differences(during, before, [0, 0, 440, 460]) > 500, 'the figure follows the point');
  await page.mouse.up();
  await sleep(500);
  await page.keyboard.press('Escape');  // leave the interaction
  await resumeUntilEnded(page);
  const expected = nativeSnapshot(lesson, '3500 down 100 330\n3600 move 130 315\n3700 move 160 300\n' +
                                  '3800 up\n4500 key Esc\n' + kResumes, 'drag');
  assert.equal(differences(await screenshot(page), expected), 0, 'the dragged figure equals the native one');
  await page.close();
});

await test('a script with errors shows its report', async () => {
  const dir = path.join(tmp, 'errors');
  fs.mkdirSync(dir, { recursive: true });
  const lesson = path.join(dir, 'broken.plx');
  fs.writeFileSync(lesson, 'POINT A, 1\nPOINT B, 2\r\nCALL nowhere\nEND\n');
  try { execFileSync(native, ['--check', lesson], { stdio: 'pipe' }); } catch (e) { /* status 1 */ }
  const report = fs.readFileSync(path.join(dir, 'plxerror.txt'), 'latin1');
  const page = await openPlayer();
  await startLesson(page, lesson);
  await waitState(page, 'error');
  assert.equal(await page.evaluate(() => plexida.report), report);
  assert.equal(await page.evaluate(() => document.getElementById('report').textContent), report);
  // The next lesson runs without reloading the page.
  await startLesson(page, path.join(examples, 'thales.plx'));
  assert.equal(await page.evaluate(() => plexida.report), '');
  assert.equal(await state(page), 'running');
  await page.close();
});

await test('a one-file lesson opens from file:// with nothing fetched', async () => {
  const out = path.join(tmp, 'one file lesson.html');
  oneFileLesson('parallels', out);
  const page = await browser.newPage();
  const requests = watchRequests(page);
  await page.goto('file://' + encodeURI(out) + '?speed=' + kFast);
  await page.waitForFunction(() => window.plexida && plexida.state === 'running', { timeout: 60000 });
  const firstFrame = await page.evaluate(() => plexida.firstFrameMs);
  console.log(`     open -> first frame: ${firstFrame.toFixed(0)} ms`);
  await resumeUntilEnded(page);
  assert.equal(differences(await screenshot(page), nativePictures.parallels), 0);
  await assertNothingFetched(page, requests);
  await page.close();
});

await test('Firefox: a one-file lesson from file:// ends with the native pixels, nothing fetched', async () => {
  const out = path.join(tmp, 'lesson for firefox.html');
  oneFileLesson('parallels', out);
  const expected = nativePictures.parallels ||
                   nativeSnapshot(path.join(examples, 'parallels.plx'), kResumes, 'parallels');
  const firefox = await puppeteer.launch({
    browser: 'firefox', executablePath: process.env.PLX_FIREFOX || '/usr/bin/firefox-esr',
    headless: true, protocolTimeout: 600000, userDataDir: path.join(tmp, 'firefox-profile'),
  });
  try {
    const page = await firefox.newPage();
    const requests = watchRequests(page);
    page.on('pageerror', (e) => console.log('  page error:', e.message));
    await page.goto('file://' + encodeURI(out) + '?speed=' + kFast);
    await page.waitForFunction(() => window.plexida && plexida.state === 'running', { timeout: 60000 });
    await resumeUntilEnded(page);
    assert.equal(await page.evaluate(() => plexida.report), '');
    assert.equal(differences(await screenshot(page), expected), 0, 'pixels differ');
    await assertNothingFetched(page, requests);
  } finally {
    await firefox.close();
  }
});

await test('bad input: a failing URL, a binary or huge file, an endless script', async () => {
  // A browser without stream decompression gets a message, not a page that never starts.
  let page = await browser.newPage();
  await page.evaluateOnNewDocument(() => { delete window.DecompressionStream; });
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.plexida && plexida.state === 'error', { timeout: 60000 });
  assert.match(await page.evaluate(() => plexida.message), /could not start: this browser is too old/);
  assert.equal(await page.evaluate(() => plexida.load('POINT A, 1, 1\nEND\n')), 'error', 'a lesson asked for later says so too');
  assert.match(await page.evaluate(() => plexida.message), /too old/);
  await page.close();

  page = await openPlayer(pageUrl + '?lesson=' + encodeURIComponent('file:///nonexistent/lesson.plx'));
  await waitState(page, 'error');
  assert.match(await page.evaluate(() => plexida.message), /could not be fetched/);
  await page.close();

  page = await openPlayer();
  const binary = path.join(tmp, 'picture.plx');
  fs.writeFileSync(binary, Buffer.from([0x89, 0x50, 0x4e, 0x47, 0, 0, 0, 13, 1, 2, 3]));
  const input = await page.$('#file');
  await input.uploadFile(binary);
  await page.waitForFunction(() => plexida.message.includes('not a text file'), { timeout: 10000 });
  const huge = path.join(tmp, 'huge.plx');
  fs.writeFileSync(huge, Buffer.alloc(16 * 1024 * 1024 + 1, 0x20));
  await input.uploadFile(huge);
  await page.waitForFunction(() => plexida.message.includes('too large'), { timeout: 10000 });

  // A lesson that computes for ever: the page keeps answering and the next lesson replaces it.
  await page.evaluate(() => { window.endless = plexida.load('POINT A, 10, 10\nPOINT B, 50, 60\nCALL spin, FAST\nEND\n' +
    'CONSTRUCTION spin\nM = MIDDLE A, B\nREPEAT 2000000000\n', { name: 'endless.plx' }); });
  await sleep(2000);
  const t = Date.now();
  assert.equal(await state(page), 'running');
  assert.ok(Date.now() - t < 1000, 'the page answers while the lesson computes');
  await startLesson(page, path.join(examples, 'thales.plx'));
  assert.equal(await state(page), 'running');
  await page.evaluate(() => window.endless);  // the endless run has ended
  await page.close();
});

await browser.close();
const failed = results.filter((r) => r[1] !== 'ok');
console.log(`${results.length - failed.length} of ${results.length} browser tests passed`);
process.exit(failed.length ? 1 : 0);
