// Each kind of refusal shows the core's message beside what it names, keeps the last good book
// on show marked as not current, and refuses the book's downloads until the texts run again.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { downloads, launch, openPage, pasteInto, reload, report, settled, typeInto } from './lib.mjs';

let chromium, page, files;
before(async () => {
    chromium = await launch();
    files = await downloads(chromium);
    ({ page } = await openPage(chromium.browser));
});
after(() => chromium?.close());

// Each refused text stands beside its own field or setting.
const cases = [
    { kind: 'a field that is no number', name: 'H', text: '3000m', good: '3000' },
    { kind: 'an empty field', name: 'B', text: '', good: '3000' },
    { kind: 'a wall height of 0', name: 'H0', text: '0', good: '2400' },
    { kind: 'a negative ground water level', name: 'Hd', text: '-500', good: '500' },
    { kind: 'a load beyond its range', name: 'P1', text: '1e300', good: '1.5' },
    { kind: 'a setting that is no number, with section 六 off', name: 'cover', text: 'abc', good: '35' },
    { kind: 'a setting beyond its range', name: 'gamma', text: '5', good: '1.27' },
];

const shown = () =>
    page.evaluate(() => ({
        book: document.getElementById('book').textContent,
        stale: document.getElementById('book').classList.contains('stale') &&
            !document.getElementById('book-state').hidden,
        general: document.getElementById('run-message').textContent,
        invalid: [...document.querySelectorAll('[aria-invalid="true"]')].map((el) => el.name),
        beside: Object.fromEntries(
            [...document.querySelectorAll('.message')].filter((m) => m.textContent).map((m) => [m.id, m.textContent])
        ),
        notice: document.getElementById('notice').textContent,
    }));

for (const c of cases) {
    test(`${c.kind} (${c.name}=${c.text}): its message, the last book kept, no download`, async () => {
        await reload(page);
        const good = await shown();
        assert.equal(good.stale, false);

        await pasteInto(page, c.name, c.text);
        await settled(page);
        const now = await shown();
        // The core's message, as varkel-report gives it for the same text.
        const native = report([`${c.name}=${c.text}`]);
        assert.equal(native.status, 2);
        const message = native.stderr.trim();
        const id = (await page.$eval(`[name="${c.name}"]`, (el) => el.id)) + '-message';
        assert.deepEqual(now.beside, { [id]: message });
        assert.deepEqual(now.invalid, [c.name]);
        assert.equal(now.general, '');
        assert.equal(now.stale, true);
        assert.equal(now.book, good.book, 'the last good book stays');

        const before = files.count();
        for (const id of ['download-txt', 'download-rtf', 'print']) {
            await page.click(`#${id}`);
            assert.equal((await shown()).notice, `不能下载或打印计算书：${message}`);
        }

        // Typed back, the book is current again and downloads. Downloads come in order: had a
        // refused click started one, it would have come before this one.
        await typeInto(page, c.name, c.good);
        await settled(page);
        assert.equal((await shown()).stale, false);
        const text = await files.take(page, () => page.click('#download-txt'));
        assert.equal(text.name, 'Varkel.txt');
        assert.equal(files.count(), before + 1);
    });
}

test('a project text GBK lacks refuses the RTF beside it, and the .txt still downloads', async () => {
    await reload(page);
    await typeInto(page, 'checker', '李四😀');
    await settled(page);
    const before = files.count();
    await page.click('#download-rtf');
    const now = await shown();
    assert.deepEqual(now.invalid, ['checker']);
    assert.match(now.notice, /校对 \(checker\)/);
    assert.equal(now.beside['project-checker-message'], now.notice);
    const text = await files.take(page, () => page.click('#download-txt'));
    assert.equal(text.name, 'Varkel.txt');
    assert.equal(files.count(), before + 1);
});
