// Printing is the browser's, on A4 with the page's print style: the book alone, upright when its
// widest line fits and on its side when not, as the saved RTF.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { desktopRtf, enterCase, goldenCases, launch, openPage, reload } from './lib.mjs';

let chromium, page;
before(async () => {
    chromium = await launch();
    ({ page } = await openPage(chromium.browser));
});
after(() => chromium?.close());

// The pages of the printed book, as Poppler reads them: each page's size in points and its text.
function printed(pdf, name) {
    const path = join(chromium.profile, `${name}.pdf`);
    writeFileSync(path, pdf);
    const info = spawnSync('pdfinfo', [path]).stdout.toString();
    const size = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(info).slice(1).map(Number);
    const text = spawnSync('pdftotext', ['-layout', path, '-']).stdout.toString();
    return { size, pages: Number(/Pages:\s+(\d+)/.exec(info)[1]), text };
}

for (const c of goldenCases().filter((c) => ['default', 'deep-both', 'design-default'].includes(c.name))) {
    test(`${c.name}: the printed book is the book alone, on A4 turned as its RTF`, async () => {
        await reload(page);
        await enterCase(page, c);
        const pdf = await page.pdf({ preferCSSPageSize: true, printBackground: false });
        const { size, pages, text } = printed(pdf, c.name);
        const landscape = desktopRtf(c.args).includes('\\landscape');
        const [w, h] = landscape ? [842, 595] : [595, 842];
        assert.ok(Math.abs(size[0] - w) < 1 && Math.abs(size[1] - h) < 1, `page of ${size}`);
        assert.ok(pages > 1);
        assert.match(text, /V a r k e l/);
        assert.match(text, /计算结束时间：2026-12-21 9:05:07/);
        // Nothing of the page around the book.
        assert.doesNotMatch(text, /下载计算书|水池长度\(mm\)=|配筋及裂缝验算\s*$/m);
        assert.doesNotMatch(text, /地基承载力 满足 R0/);
    });
}
