// What the page's tests share: Debian's chromium started headless with a profile of its own,
// the page opened from its folder (as a file or from a server on the loopback), the golden
// cases, the native programs, and waits on events only: never on a time.
import puppeteer from 'puppeteer-core';

import { spawnSync } from 'node:child_process';
import { accessSync, constants, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { delimiter, extname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const pageDir = required('VARKEL_PAGE');
export const goldenDir = fileURLToPath(new URL('../golden/', import.meta.url));
// The closing line's date of the golden books; the page's clock is held there.
export const goldenDate = [2026, 12, 21, 9, 5, 7];
export const goldenDateText = '2026-12-21 9:05:07';

function required(name) {
    const value = process.env[name];
    if (!value) throw new Error(`${name} is not set: run the page's tests through ctest`);
    return value;
}

// chromium as the setting VARKEL_CHROMIUM names it, else the first on PATH.
export function chromiumPath() {
    if (process.env.VARKEL_CHROMIUM) return process.env.VARKEL_CHROMIUM;
    for (const dir of (process.env.PATH || '').split(delimiter)) {
        for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
            const path = join(dir, name);
            try {
                accessSync(path, constants.X_OK);
                return path;
            } catch {
                // not here
            }
        }
    }
    throw new Error('no chromium on PATH; name one in VARKEL_CHROMIUM');
}

export async function launch() {
    const profile = mkdtempSync(join(tmpdir(), 'varkel-page-test-'));
    const args = [
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        '--font-render-hinting=none',
    ];
    // Chromium's sandbox cannot start as root; a user's run keeps it.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch({
        executablePath: chromiumPath(),
        headless: true,
        userDataDir: join(profile, 'profile'),
        args,
        protocolTimeout: 0,
    });
    const close = async () => {
        await browser.close();
        rmSync(profile, { recursive: true, force: true });
    };
    return { browser, profile, close };
}

// A static server of the page's folder on the loopback, as an office's web server would serve
// it; every request it answers is counted.
export async function serve(dir = pageDir) {
    const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css' };
    const served = [];
    const server = createServer((req, res) => {
        served.push(req.url);
        const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
        try {
            const body = readFileSync(join(dir, name));
            res.writeHead(200, { 'Content-Type': types[extname(name)] || 'application/octet-stream' });
            res.end(body);
        } catch {
            res.writeHead(404);
            res.end();
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const url = `http://127.0.0.1:${server.address().port}/`;
    return { url, served, close: () => new Promise((resolve) => server.close(resolve)) };
}

export const fileUrl = pathToFileURL(join(pageDir, 'index.html')).href;

// Opens the page with its clock held at the golden books' date, and waits until it is ready.
export async function openPage(browser, { url = fileUrl, clock = true, before } = {}) {
    const page = await browser.newPage();
    page.setDefaultTimeout(0);
    page.setDefaultNavigationTimeout(0);
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    // Leaving a page with changes to an open file asks first: the tests leave.
    page.on('dialog', (d) => (d.type() === 'beforeunload' ? d.accept() : undefined));
    page.on('console', (m) => {
        if (m.type() === 'error') errors.push(m.text());
    });
    await page.setViewport({ width: 1400, height: 900 });
    if (clock) {
        await page.evaluateOnNewDocument((date) => {
            const Real = Date;
            const fixed = new Real(date[0], date[1] - 1, date[2], date[3], date[4], date[5]);
            globalThis.Date = class extends Real {
                constructor(...args) {
                    if (args.length) super(...args);
                    else super(fixed.getTime());
                }
                static now() {
                    return fixed.getTime();
                }
            };
        }, goldenDate);
    }
    if (before) await before(page);
    await page.goto(url);
    await page.waitForSelector('html[data-ready]');
    return { page, errors };
}

// Loads the page again, as a person reloading it would (the clock stays held), and waits until
// it is ready.
export async function reload(page) {
    await page.reload();
    await page.waitForSelector('html[data-ready]');
}

// Waits until every edit so far has been run and shown: the page says while a run is waiting
// (its data-run), and the frame after the run shows its book.
export async function settled(page) {
    await page.waitForFunction(() => !document.documentElement.dataset.run, { polling: 'mutation' });
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
}

// Types a text into a field as a user would: the old text selected, the new one typed.
export async function typeInto(page, name, text) {
    const input = await page.$(`[name="${name}"]`);
    await input.focus();
    await input.evaluate((el) => el.select());
    if (text === '') await page.keyboard.press('Backspace');
    else await page.keyboard.type(text);
}

// Puts a text in a field at once, as a paste does: one edit, so that no text on the way runs.
export async function pasteInto(page, name, text) {
    const input = await page.$(`[name="${name}"]`);
    await input.focus();
    await input.evaluate((el) => el.select());
    if (text === '') await page.keyboard.press('Backspace');
    else await page.keyboard.sendCharacter(text);
}

// Sets the page's fields and settings to a golden case's texts by keyboard and the section 六
// check by a click. A choice is picked from its list, matched by its value as the core matches
// it ("0.2" is the choice "0.20"). Returns the case's arguments as the page then holds them.
export async function enterCase(page, c) {
    const args = c.design ? ['--design'] : [];
    for (const [name, text] of Object.entries(c.texts)) {
        const choices = await page.$eval(`[name="${name}"]`, (el) =>
            el.tagName === 'SELECT' ? [...el.options].map((o) => o.value) : null);
        let entered = text;
        if (choices) {
            entered = choices.find((o) => o === text) ?? choices.find((o) => Number(o) === Number(text));
            await page.select(`[name="${name}"]`, entered);
        } else {
            await typeInto(page, name, text);
        }
        args.push(`${name}=${entered}`);
    }
    const checked = await page.$eval('#section', (el) => el.checked);
    if (checked !== c.design) await page.click('#section');
    await settled(page);
    return args;
}

// Every golden case: its arguments as varkel-report takes them, and its book.
export function goldenCases() {
    return readdirSync(goldenDir)
        .filter((f) => f.endsWith('.args'))
        .sort()
        .map((f) => {
            const args = readFileSync(join(goldenDir, f), 'utf8').split('\n').filter(Boolean);
            const texts = {};
            for (const a of args.filter((a) => a !== '--design')) {
                const eq = a.indexOf('=');
                texts[a.slice(0, eq)] = a.slice(eq + 1);
            }
            return {
                name: f.replace(/\.args$/, ''),
                args,
                texts,
                design: args.includes('--design'),
                book: readFileSync(join(goldenDir, f.replace(/\.args$/, '.tmp'))),
            };
        });
}

// varkel-report, natively: its standard output, error and status.
export function report(args, input) {
    const r = spawnSync(required('VARKEL_REPORT'), args, { input, maxBuffer: 1 << 26 });
    return { status: r.status, stdout: r.stdout, stderr: r.stderr.toString() };
}

// The RTF the results window saves for the same texts: varkel-report --format rtf writes the
// same bytes.
let rtfCount = 0;
export function desktopRtf(args) {
    const out = join(mkdtempSync(join(tmpdir(), 'varkel-rtf-')), `book-${++rtfCount}.rtf`);
    const r = report(['--format', 'rtf', '--date', goldenDateText, '-o', out, ...args]);
    if (r.status !== 0) throw new Error(r.stderr);
    const bytes = readFileSync(out);
    rmSync(join(out, '..'), { recursive: true, force: true });
    return bytes;
}

// The page's downloads, through the browser's own download of each file into a folder of its
// profile (launch's): clicking starts one, and its bytes are read once the browser says it has
// finished.
export async function downloads({ browser, profile }) {
    const dir = mkdtempSync(join(profile, 'downloads-'));
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: dir, eventsEnabled: true });
    const begun = [];
    const waiting = [];
    const done = new Map();
    cdp.on('Browser.downloadWillBegin', (e) => begun.push(e));
    cdp.on('Browser.downloadProgress', (e) => {
        if (e.state !== 'completed' && e.state !== 'canceled') return;
        done.set(e.guid, e.state);
        for (const w of waiting.splice(0)) w();
    });
    // The next download after the ones seen so far.
    async function next(seen) {
        for (;;) {
            if (begun.length > seen && done.has(begun[seen].guid)) break;
            await new Promise((resolve) => waiting.push(resolve));
        }
        const e = begun[seen];
        if (done.get(e.guid) !== 'completed') throw new Error(`download ${e.suggestedFilename} canceled`);
        return { name: e.suggestedFilename, bytes: readFileSync(join(dir, e.guid)) };
    }
    return {
        count: () => begun.length,
        // Clicks (or runs) what starts a download and gives the file. The page answers a click
        // at once: a download it refuses says why in its notice, which fails here instead.
        async take(page, start) {
            const seen = begun.length;
            await start();
            const notice = await page.$eval('#notice', (el) => el.textContent);
            if (notice && !notice.startsWith('已保存')) throw new Error(`the page refused: ${notice}`);
            return next(seen);
        },
        names: () => begun.map((e) => e.suggestedFilename),
    };
}
