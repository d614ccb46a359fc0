// No request leaves the page: opened from its folder as a file or from a web server, it asks
// for its own files and nothing else, through a whole session of edits, section 六, files and
// downloads; and its Content-Security-Policy refuses what would.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { downloads, fileUrl, launch, openPage, pageDir, serve, settled, typeInto } from './lib.mjs';

let chromium, files, server, other;
before(async () => {
    chromium = await launch();
    files = await downloads(chromium);
    server = await serve();
    // A second server stands for everywhere else: it must see nothing.
    other = await serve();
});
after(async () => {
    await server?.close();
    await other?.close();
    await chromium?.close();
});

const ownFiles = readdirSync(pageDir).sort();

// A session of work on the page, with every request the browser makes counted.
async function session(url) {
    const requests = [];
    const { page, errors } = await openPage(chromium.browser, {
        url,
        before: (p) => p.on('request', (r) => requests.push(r.url())),
    });
    await typeInto(page, 'H', '6000');
    await typeInto(page, 'h4', '250');
    await page.click('#section');
    await page.select('[name="concrete"]', 'C35');
    await settled(page);
    await files.take(page, () => page.click('#download-txt'));
    await files.take(page, () => page.click('#download-rtf'));
    await files.take(page, () => page.click('#save'));
    const path = join(chromium.profile, 'session.varkel');
    writeFileSync(path, '{"format": "varkel-pool", "version": 1, "fields": {"H": "5000"}}');
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open')]);
    await chooser.accept([path]);
    await page.waitForFunction(() => document.getElementById('file').textContent === 'session.varkel');
    await settled(page);
    await page.close();
    return { requests, errors };
}

function own(requests, base) {
    const foreign = requests.filter((u) => !u.startsWith(base) && !u.startsWith('blob:'));
    const names = [...new Set(requests.filter((u) => u.startsWith(base)).map((u) => u.slice(base.length)))];
    return { foreign, names: names.map((n) => n || 'index.html').sort() };
}

test('opened as a file, the page reads its own files alone', async () => {
    const { requests, errors } = await session(fileUrl);
    const { foreign, names } = own(requests, fileUrl.replace(/index\.html$/, ''));
    assert.deepEqual(foreign, []);
    assert.deepEqual(names, ownFiles);
    assert.deepEqual(errors, []);
});

test('from a web server, the page asks it for its own files alone', async () => {
    const { requests, errors } = await session(server.url);
    const { foreign, names } = own(requests, server.url);
    assert.deepEqual(foreign, []);
    assert.deepEqual(names, ownFiles);
    assert.deepEqual([...new Set(server.served)].map((u) => u.slice(1) || 'index.html').sort(), ownFiles);
    assert.deepEqual(errors, []);
});

test('the page\'s policy refuses requests elsewhere and inline scripts, and allows no eval', async () => {
    const { page } = await openPage(chromium.browser, { url: server.url });
    const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (m) => m.content);
    assert.match(policy, /^default-src 'self'; script-src 'self' 'wasm-unsafe-eval';/);
    assert.doesNotMatch(policy, /'unsafe-eval'|'unsafe-inline'|\*/);
    const refused = await page.evaluate(async (elsewhere) => {
        const violations = [];
        document.addEventListener('securitypolicyviolation', (e) => violations.push(e.effectiveDirective));
        const fetched = await fetch(elsewhere + 'data').then(() => 'fetched', () => 'refused');
        const script = document.createElement('script');
        script.textContent = 'window.inlineRan = true';
        document.head.append(script);
        const image = await new Promise((resolve) => {
            const img = new Image();
            img.onload = () => resolve('loaded');
            img.onerror = () => resolve('refused');
            img.src = elsewhere + 'picture.png';
        });
        return { fetched, inline: window.inlineRan === true, image, violations: violations.sort() };
    }, other.url);
    assert.deepEqual(refused, {
        fetched: 'refused',
        inline: false,
        image: 'refused',
        violations: ['connect-src', 'img-src', 'script-src-elem'],
    });
    assert.deepEqual(other.served, []);
    await page.close();
});
