// The book's columns: every "=" the core puts in one column stands at one x, within half a
// pixel, on every golden book: in the face the page finds here (Debian's AR PL UMing, whose
// Chinese characters are two Latin ones wide) and, in a face that is not so, in its grid of
// cells.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { enterCase, goldenCases, launch, openPage, reload } from './lib.mjs';

let chromium;
before(async () => {
    chromium = await launch();
});
after(() => chromium?.close());

// Each "=" of the book by its column (one for an ASCII character, two for any other, as the
// core counts them) and the spread of the x positions found in that column.
function spreads(page) {
    return page.evaluate(() => {
        const book = document.getElementById('book');
        const at = [];
        const walker = document.createTreeWalker(book, NodeFilter.SHOW_TEXT);
        for (let node = walker.nextNode(); node; node = walker.nextNode())
            for (let i = 0; i < node.data.length; ++i) at.push([node, i]);
        const columns = new Map();
        let column = 0;
        const range = document.createRange();
        at.forEach(([node, i]) => {
            const ch = node.data[i];
            if (ch === '\n') {
                column = 0;
                return;
            }
            if (ch === '=') {
                range.setStart(node, i);
                range.setEnd(node, i + 1);
                const x = range.getBoundingClientRect().left;
                const xs = columns.get(column) || [];
                xs.push(x);
                columns.set(column, xs);
            }
            column += ch.codePointAt(0) < 0x80 ? 1 : 2;
        });
        let widest = 0, equals = 0;
        for (const xs of columns.values()) {
            equals += xs.length;
            widest = Math.max(widest, Math.max(...xs) - Math.min(...xs));
        }
        return { widest, equals, columns: columns.size, cells: book.classList.contains('cells') };
    });
}

async function everyBook(page, cells) {
    for (const c of goldenCases()) {
        await reload(page);
        await enterCase(page, c);
        const s = await spreads(page);
        assert.equal(s.cells, cells, `${c.name}: the grid of cells`);
        assert.ok(s.equals > 50, `${c.name}: ${s.equals} "=" measured`);
        assert.ok(s.widest <= 0.5, `${c.name}: the "=" of one column lie ${s.widest} px apart`);
    }
}

test('in the face found here, the columns of every book are straight', async () => {
    const { page } = await openPage(chromium.browser);
    await everyBook(page, false);
    await page.close();
});

test('in a face whose Chinese is not two Latin wide, the grid of cells keeps them straight', async () => {
    const { page } = await openPage(chromium.browser, {
        before: async (p) => {
            // The page's own policy lets no style in; this test brings a proportional face.
            await p.setBypassCSP(true);
            await p.evaluateOnNewDocument(() => {
                document.addEventListener('DOMContentLoaded', () => {
                    const style = document.createElement('style');
                    style.textContent = ':root { --book-face: "DejaVu Serif", serif; }';
                    document.head.append(style);
                });
            });
        },
    });
    await everyBook(page, true);
    // The cells hold the book's text as it is.
    const text = await page.$eval('#book', (el) => el.textContent);
    assert.match(text, /^ \n {36}V a r k e l \n/);
    await page.close();
});
