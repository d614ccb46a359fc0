// The page without a mouse: Tab goes through the fields in the input window's order, then the
// option pairs, the buttons, section 六 and the project texts; the focus is always visible; the
// pick lists, the option pairs and the buttons work from the keyboard.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { downloads, launch, openPage, reload, settled } from './lib.mjs';

let chromium, page, files;
before(async () => {
    chromium = await launch();
    files = await downloads(chromium);
    ({ page } = await openPage(chromium.browser));
});
after(() => chromium?.close());

// The input window's order: its sixteen fields, then its two option pairs (each one stop, at
// the option chosen).
const windowOrder = ['H', 'B', 'h4', 'ht', 'H0', 'h1', 'h2', 'C1', 'P1', 'R', 'D1', 'Hw', 'n1', 'a1', 'Hd', 'Kf',
    'columns', 'groundWater'];
const pageOrder = [...windowOrder, '#open', '#save', '#download-txt', '#download-rtf', '#print', 'section',
    'concrete', 'steel', 'cover', 'bar', 'wlim', 'gamma', 'psiq', 'outer', 'dT',
    'project', 'item', 'designer', 'checker', 'approver', '#book'];

// The focused element, by its name (or id), and whether its focus can be seen.
const focused = () =>
    page.evaluate(() => {
        const el = document.activeElement;
        const style = getComputedStyle(el);
        return {
            at: el.name || '#' + el.id,
            visible: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2,
        };
    });

async function tabThrough(count) {
    const seen = [await focused()];
    for (let i = 1; i < count; ++i) {
        await page.keyboard.press('Tab');
        seen.push(await focused());
    }
    return seen;
}

test('Tab goes through the page in the window\'s order, and every focus is visible', async () => {
    await reload(page);
    const seen = await tabThrough(pageOrder.length);
    assert.deepEqual(seen.map((s) => s.at), pageOrder);
    assert.deepEqual(seen.filter((s) => !s.visible).map((s) => s.at), []);
    // Shift+Tab goes back the same way.
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal((await focused()).at, 'approver');
});

test('a pick list opens, steps and picks from the keyboard', async () => {
    await reload(page);
    await page.focus('[name="H0"]');
    const book = () => page.$eval('#book', (el) => el.textContent);
    const value = () => page.$eval('[name="H0"]', (el) => el.value);
    await page.keyboard.down('Alt');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.up('Alt');
    // The open list marks the pick equal to the text.
    assert.equal(await page.$eval('[name="H0"]', (el) => el.getAttribute('aria-expanded')), 'true');
    assert.equal(await page.$eval('#field-H0-picks .active', (el) => el.textContent), '2400');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await settled(page);
    assert.equal(await value(), '2600');
    assert.match(await book(), /池壁高度h0=2600\(mm\)/);
    // Closed, the arrows step through the picks as the window's do.
    await page.keyboard.press('ArrowDown');
    await settled(page);
    assert.equal(await value(), '2800');
    assert.match(await book(), /池壁高度h0=2800\(mm\)/);
    // Escape closes the list and keeps the text.
    await page.keyboard.press('F4');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('Escape');
    assert.equal(await value(), '2800');
    assert.equal(await page.$eval('[name="H0"]', (el) => el.getAttribute('aria-expanded')), 'false');
});

test('an option pair turns from the keyboard: 无 locks both fields at 0 and Tab passes them', async () => {
    await reload(page);
    await page.focus('[name="Kf"]');
    await page.keyboard.press('Tab');
    assert.equal((await focused()).at, 'columns');
    await page.keyboard.press('ArrowRight');
    await settled(page);
    const state = await page.evaluate(() => ({
        checked: document.querySelector('[name="columns"]:checked').value,
        n1: [document.querySelector('[name="n1"]').value, document.querySelector('[name="n1"]').disabled],
        a1: [document.querySelector('[name="a1"]').value, document.querySelector('[name="a1"]').disabled],
        book: document.getElementById('book').textContent,
    }));
    assert.equal(state.checked, '无');
    assert.deepEqual(state.n1, ['0', true]);
    assert.deepEqual(state.a1, ['0', true]);
    assert.doesNotMatch(state.book, /支 柱 数n1=1/); // the book of a pool without columns
    await page.focus('[name="Hw"]');
    await page.keyboard.press('Tab');
    assert.equal((await focused()).at, 'Hd');
    // 有 unlocks them and gives them back the texts they had.
    await page.focus('[name="columns"]:checked');
    await page.keyboard.press('ArrowLeft');
    await settled(page);
    assert.deepEqual(await page.$eval('[name="n1"]', (el) => [el.value, el.disabled]), ['1', false]);
    assert.deepEqual(await page.$eval('[name="a1"]', (el) => [el.value, el.disabled]), ['300', false]);
});

test('the buttons work from the keyboard', async () => {
    await reload(page);
    await page.focus('#download-txt');
    const text = await files.take(page, () => page.keyboard.press('Enter'));
    assert.equal(text.name, 'Varkel.txt');
    await page.focus('#section');
    await page.keyboard.press('Space');
    await settled(page);
    assert.match(await page.$eval('#book', (el) => el.textContent), /配筋及裂缝宽度验算/);
    const saved = await files.take(page, async () => {
        await page.keyboard.down('Control');
        await page.keyboard.press('s');
        await page.keyboard.up('Control');
    });
    assert.equal(saved.name, 'Varkel.varkel');
    assert.match(saved.bytes.toString(), /"section": true/);
});
