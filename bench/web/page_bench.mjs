// The browser page's benchmarks, in Debian's chromium (headless): from opening the page to the
// first book shown, keystroke to book updated, and the folder's size as a server sends it
// compressed. Figures, not assertions: make bench prints them beside their aims.
//
//   VARKEL_PAGE=build-web/page node bench/web/page_bench.mjs [--loads N] [--keys N]
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

import { fileUrl, launch, openPage, pageDir, serve, settled } from '../../tests/web/lib.mjs';

const option = (name, fallback) => {
    const at = process.argv.indexOf(name);
    return at < 0 ? fallback : Number(process.argv[at + 1]);
};
const loads = option('--loads', 30);
const keys = option('--keys', 1000);

function quantile(xs, q) {
    const sorted = [...xs].sort((a, b) => a - b);
    return sorted[Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1)];
}

const ms = (x) => `${x.toFixed(1)} ms`;

// From the start of the page's navigation to the first book in the page (the page marks each
// book it shows), and to the frame that paints it.
async function firstBook(browser, url) {
    const shown = [], painted = [];
    for (let i = 0; i < loads; ++i) {
        const { page } = await openPage(browser, {
            url,
            clock: false,
            before: (p) =>
                p.evaluateOnNewDocument(() => {
                    new PerformanceObserver((list) => {
                        for (const e of list.getEntries())
                            if (e.name === 'varkel-book' && !window.firstBook) {
                                window.firstBook = e.startTime;
                                requestAnimationFrame(() => (window.firstPaint = performance.now()));
                            }
                    }).observe({ type: 'mark', buffered: true });
                }),
        });
        await page.waitForFunction(() => window.firstPaint !== undefined);
        const t = await page.evaluate(() => [window.firstBook, window.firstPaint]);
        shown.push(t[0]);
        painted.push(t[1]);
        await page.close();
    }
    return { shown, painted };
}

// Keystrokes in a field, each timed from its keydown to the book the page marks as shown for it,
// and to the next frame, which paints that book.
async function keystrokes(browser) {
    const { page } = await openPage(browser, { clock: false });
    await page.evaluate(() => {
        window.typed = [];
        window.frames = [];
        document.addEventListener(
            'keydown',
            (e) => {
                window.typed.push(e.timeStamp);
                requestAnimationFrame((t) => window.frames.push(t));
            },
            true
        );
    });
    await page.focus('[name="H"]');
    await page.keyboard.press('End');
    const first = await page.evaluate(() => performance.getEntriesByName('varkel-book').length);
    for (let i = 0; i < keys; ++i) {
        // "3000" → "30001" → "3000": a book each time, of the same size as the default's.
        await page.keyboard.press(i % 2 ? 'Backspace' : '1');
        await settled(page);
    }
    const { typed, frames, marks } = await page.evaluate((first) => ({
        typed: window.typed,
        frames: window.frames,
        marks: performance.getEntriesByName('varkel-book').slice(first).map((e) => e.startTime),
    }), first);
    await page.close();
    // Each key's book is the first marked after it.
    const shown = typed.map((t) => marks.find((m) => m >= t) - t);
    const painted = typed.map((t, i) => frames[i] - t);
    return { shown, painted };
}

function sizes() {
    const rows = readdirSync(pageDir)
        .sort()
        .map((name) => {
            const bytes = readFileSync(join(pageDir, name));
            return {
                name,
                bytes: bytes.length,
                gzip: gzipSync(bytes, { level: 9 }).length,
                brotli: brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
            };
        });
    const total = rows.reduce(
        (t, r) => ({ name: 'total', bytes: t.bytes + r.bytes, gzip: t.gzip + r.gzip, brotli: t.brotli + r.brotli }),
        { bytes: 0, gzip: 0, brotli: 0 }
    );
    return [...rows, total];
}

const chromium = await launch();
const server = await serve();
try {
    console.log(`page: ${pageDir}`);
    for (const [how, url] of [['file://', fileUrl], ['http://127.0.0.1', server.url]]) {
        const { shown, painted } = await firstBook(chromium.browser, url);
        console.log(
            `open to first book (${how}, ${loads} loads): book in the page median ${ms(quantile(shown, 0.5))}, ` +
                `max ${ms(Math.max(...shown))}; painted median ${ms(quantile(painted, 0.5))}, ` +
                `max ${ms(Math.max(...painted))}   (aim: ≤ 300 ms)`
        );
    }
    const { shown, painted } = await keystrokes(chromium.browser);
    console.log(
        `keystroke to book updated (${shown.length} keys): in the page median ${ms(quantile(shown, 0.5))}, ` +
            `p99 ${ms(quantile(shown, 0.99))}, max ${ms(Math.max(...shown))}; next frame median ` +
            `${ms(quantile(painted, 0.5))}, p99 ${ms(quantile(painted, 0.99))}   (aim: p99 ≤ 16 ms)`
    );
    console.log('the folder, as sent (bytes):');
    for (const r of sizes())
        console.log(`  ${r.name.padEnd(20)} ${String(r.bytes).padStart(9)}  gzip ${String(r.gzip).padStart(8)}  brotli ${String(r.brotli).padStart(8)}`);
    console.log('  (aim: compressed ≤ 1.5 MB)');
} finally {
    await server.close();
    await chromium.close();
}
