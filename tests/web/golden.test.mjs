// Every golden case typed into the page gives its golden book through the download, byte for
// byte: the .txt as the report file holds it, and the RTF as the results window saves it.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { desktopRtf, downloads, enterCase, goldenCases, launch, openPage, reload, settled, typeInto } from './lib.mjs';

let chromium, page, files;
before(async () => {
    chromium = await launch();
    files = await downloads(chromium);
    ({ page } = await openPage(chromium.browser));
});
after(() => chromium?.close());

const project = { project: '某水厂扩建工程', item: '1#清水池', designer: '张三', checker: '', approver: '王五' };

for (const c of goldenCases()) {
    test(`${c.name}: the page's downloads are the desktop's books`, async () => {
        await reload(page);
        await enterCase(page, c);
        const text = await files.take(page, () => page.click('#download-txt'));
        assert.equal(text.name, 'Varkel.txt');
        assert.ok(text.bytes.equals(c.book), `${c.name}: the .txt differs from the golden book`);

        for (const [name, value] of Object.entries(project)) await typeInto(page, name, value);
        await settled(page);
        const rtf = await files.take(page, () => page.click('#download-rtf'));
        assert.equal(rtf.name, 'Varkel.rtf');
        const projectArgs = Object.entries(project).map(([k, v]) => `${k}=${v}`);
        assert.ok(rtf.bytes.equals(desktopRtf([...c.args, ...projectArgs])), `${c.name}: the RTF differs`);
    });
}
