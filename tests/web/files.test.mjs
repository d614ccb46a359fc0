// The page's .varkel files are the desktop's: what the page saves, varkel-report opens and runs
// to the same book, and what varkel-report saves, the page opens (by its picker or a drop) to
// the same book; the members a later version added stay.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { downloads, enterCase, goldenCases, goldenDateText, launch, openPage, reload, report, settled, typeInto } from './lib.mjs';

let chromium, page, files, dir;
before(async () => {
    chromium = await launch();
    dir = mkdtempSync(join(chromium.profile, 'files-'));
    files = await downloads(chromium);
    ({ page } = await openPage(chromium.browser));
});
after(() => chromium?.close());

// Every setting's default given, so that varkel-report writes the design object that the page,
// like the window, always writes.
const settingDefaults = ['concrete=C30'];

function nativeBook(input) {
    const out = input.replace(/\.varkel$/, '') + '-native.txt';
    const r = report(['--input', input, '--date', goldenDateText, '-o', out]);
    assert.equal(r.status, 0, r.stderr);
    return readFileSync(out);
}

async function openByPicker(path) {
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open')]);
    await chooser.accept([path]);
    await page.waitForFunction((name) => document.getElementById('file').textContent.startsWith(name),
        {}, path.split('/').pop());
    await settled(page);
}

const cases = goldenCases().filter((c) =>
    ['default', 'design-two-way-crack-trials', 'open-pool', 'no-columns-dry'].includes(c.name));

for (const c of cases) {
    test(`${c.name}: saved by the page, run by varkel-report`, async () => {
        await reload(page);
        const entered = await enterCase(page, c);
        const saved = await files.take(page, () => page.click('#save'));
        assert.equal(saved.name, 'Varkel.varkel');
        const path = join(dir, `${c.name}-page.varkel`);
        writeFileSync(path, saved.bytes);
        // The bytes varkel-report writes for the same texts, and the same book from them.
        const desktop = join(dir, `${c.name}-desktop.varkel`);
        const args = c.design ? entered : [...entered, ...settingDefaults];
        assert.equal(report([...args, '--save-input', desktop]).status, 0);
        assert.equal(saved.bytes.toString(), readFileSync(desktop, 'utf8'));
        assert.ok(nativeBook(path).equals(c.book));
        assert.equal(await page.$eval('#file', (el) => el.textContent), 'Varkel.varkel');
    });

    test(`${c.name}: saved by varkel-report, opened in the page`, async () => {
        await reload(page);
        const path = join(dir, `${c.name}.varkel`);
        assert.equal(report([...c.args, '--save-input', path]).status, 0);
        await openByPicker(path);
        const text = await files.take(page, () => page.click('#download-txt'));
        assert.equal(text.name, `${c.name}.txt`);
        assert.ok(text.bytes.equals(nativeBook(path)));
        // The option pairs as the texts say.
        const pairs = await page.evaluate(() => ({
            columns: document.querySelector('[name="columns"]:checked').value,
            groundWater: document.querySelector('[name="groundWater"]:checked').value,
            n1: document.querySelector('[name="n1"]').disabled,
            Hd: document.querySelector('[name="Hd"]').disabled,
        }));
        const zero = (a, b) => (c.texts[a] ?? '') === '0' && (c.texts[b] ?? '') === '0';
        assert.deepEqual(pairs, {
            columns: zero('n1', 'a1') ? '无' : '有',
            groundWater: zero('Hd', 'Kf') ? '否' : '是',
            n1: zero('n1', 'a1'),
            Hd: zero('Hd', 'Kf'),
        });
    });
}

test('a later version\'s members stay when the page saves the file again', async () => {
    await reload(page);
    const base = join(dir, 'later-base.varkel');
    assert.equal(report(['H=6000', '--design', '--save-input', base]).status, 0);
    const later = readFileSync(base, 'utf8').replace(/\n}\n$/, ',\n  "drawing": {\n    "scale": 2.50\n  }\n}\n');
    const path = join(dir, 'later.varkel');
    writeFileSync(path, later);
    await openByPicker(path);
    await typeInto(page, 'B', '5000');
    await settled(page);
    assert.equal(await page.$eval('#file', (el) => el.textContent), 'later.varkel *');
    const saved = await files.take(page, () => page.click('#save'));
    assert.equal(saved.name, 'later.varkel');
    const desktop = join(dir, 'later-desktop.varkel');
    assert.equal(report(['--input', path, 'B=5000', '--save-input', desktop]).status, 0);
    assert.equal(saved.bytes.toString(), readFileSync(desktop, 'utf8'));
    assert.match(saved.bytes.toString(), /"scale": 2\.50/);
    assert.equal(await page.$eval('#file', (el) => el.textContent), 'later.varkel');
});

test('a file dropped on the page opens, and its missing fields are named', async () => {
    await reload(page);
    const text = '{"format": "varkel-pool", "version": 1, "fields": {"H": "8000", "h4": "300"}}';
    await page.evaluate((text) => {
        const data = new DataTransfer();
        data.items.add(new File([text], 'dropped.varkel'));
        document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    }, text);
    await page.waitForFunction(() => document.getElementById('file').textContent === 'dropped.varkel');
    await settled(page);
    const shown = await page.evaluate(() => ({
        H: document.querySelector('[name="H"]').value,
        h4: document.querySelector('[name="h4"]').value,
        notice: document.getElementById('notice').textContent,
    }));
    assert.equal(shown.H, '8000');
    assert.equal(shown.h4, '300');
    assert.match(shown.notice, /^输入文件“dropped\.varkel”中没有 B、ht、H0、.*Kf，已取默认值。$/);
    const path = join(dir, 'dropped.varkel');
    writeFileSync(path, text);
    const book = await files.take(page, () => page.click('#download-txt'));
    assert.ok(book.bytes.equals(nativeBook(path)));
});

test('a file that does not read is refused with the desktop\'s message, and the page keeps its texts', async () => {
    await reload(page);
    await typeInto(page, 'H', '7000');
    await settled(page);
    const path = join(dir, 'bad.varkel');
    writeFileSync(path, '{"format": "varkel-pool", "version": 1, "fields": {"H": 3000}}');
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open')]);
    await chooser.accept([path]);
    await page.waitForFunction(() => document.getElementById('notice').textContent !== '');
    const native = report(['--input', path]);
    assert.equal(native.status, 2);
    const notice = await page.$eval('#notice', (el) => el.textContent);
    assert.equal(notice, native.stderr.trim().replace(path, 'bad.varkel'));
    assert.equal(await page.$eval('[name="H"]', (el) => el.value), '7000');
    assert.equal(await page.$eval('#file', (el) => el.textContent), '');
});

test('an option pair switched off and on again gives its fields back their texts, as the window does', async () => {
    await reload(page);
    const path = join(dir, 'pairs.varkel');
    const texts = ['n1=4', 'a1=250', 'Hd=800', 'Kf=1.20', ...settingDefaults];
    assert.equal(report([...texts, '--save-input', path]).status, 0);
    await openByPicker(path);
    await typeInto(page, 'a1', '350'); // typed since the file was opened
    await settled(page);
    const shown = () =>
        page.evaluate(() => ({
            texts: ['n1', 'a1', 'Hd', 'Kf'].map((n) => document.querySelector(`[name="${n}"]`).value),
            locked: ['n1', 'a1', 'Hd', 'Kf'].map((n) => document.querySelector(`[name="${n}"]`).disabled),
            file: document.getElementById('file').textContent,
            book: document.getElementById('book').textContent,
        }));
    const choose = async (pair, text) => {
        await page.click(`[name="${pair}"][value="${text}"]`);
        await settled(page);
    };
    await choose('columns', '无');
    await choose('groundWater', '否');
    let now = await shown();
    assert.deepEqual(now.texts, ['0', '0', '0', '0']);
    assert.deepEqual(now.locked, [true, true, true, true]);
    assert.equal(now.file, 'pairs.varkel *');
    assert.doesNotMatch(now.book, /支 柱 数n1=/);
    await choose('columns', '有');
    now = await shown();
    assert.deepEqual(now.texts, ['4', '350', '0', '0']);
    assert.deepEqual(now.locked, [false, false, true, true]);
    assert.match(now.book, /支 柱 数n1=4 +支柱截面尺寸a1 = 350\(mm\)/);
    await choose('groundWater', '是');
    now = await shown();
    assert.deepEqual(now.texts, ['4', '350', '800', '1.20']);
    assert.deepEqual(now.locked, [false, false, false, false]);
    assert.match(now.book, /地下水位高于底板Hd=800\(mm\) +抗浮安全系数Kf = 1\.20/);
    // Back at the file's texts but the one typed: the file is still changed by that one alone.
    await typeInto(page, 'a1', '250');
    await settled(page);
    assert.equal((await shown()).file, 'pairs.varkel');
    const saved = await files.take(page, () => page.click('#save'));
    assert.equal(saved.bytes.toString(), readFileSync(path, 'utf8'));
});
