// The moment diagrams on the page are the RTF's pictures: as many, of the same sizes, drawn
// once their section is opened and again after each edit while it stays open.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { desktopRtf, enterCase, goldenCases, launch, openPage, reload, settled, typeInto } from './lib.mjs';

let chromium, page;
before(async () => {
    chromium = await launch();
    ({ page } = await openPage(chromium.browser));
});
after(() => chromium?.close());

// The pictures of the RTF the results window saves: their sizes in pixels.
function rtfPictures(args) {
    const rtf = desktopRtf(args).toString('latin1');
    return [...rtf.matchAll(/\\pict\\pngblip\\picw(\d+)\\pich(\d+)/g)].map((m) => [Number(m[1]), Number(m[2])]);
}

const shown = () =>
    page.$$eval('#pictures canvas', (cs) => cs.map((c) => [c.width, c.height]));

async function opened() {
    await page.waitForFunction(() => document.getElementById('pictures').dataset.current === 'true');
    return shown();
}

const cases = goldenCases().filter((c) =>
    ['default', 'deep-both', 'open-deep-same-texts', 'design-two-way-crack-trials'].includes(c.name));

for (const c of cases) {
    test(`${c.name}: the diagrams are the RTF's pictures`, async () => {
        await reload(page);
        await enterCase(page, c);
        assert.deepEqual(await shown(), [], 'nothing drawn while the section is closed');
        await page.click('#diagrams summary');
        assert.deepEqual(await opened(), rtfPictures(c.args));
    });
}

test('an edit draws the diagrams of the new book while they are open', async () => {
    await reload(page);
    await page.click('#diagrams summary');
    const before = await opened();
    await typeInto(page, 'B', '9000'); // the B wall becomes a wall of its own
    await settled(page);
    assert.deepEqual(await opened(), rtfPictures(['B=9000']));
    assert.notDeepEqual(before, rtfPictures(['B=9000']));
});
