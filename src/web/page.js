// Varkel in the browser: the input window's sixteen fields, the book after each edit, and the
// files the desktop reads and writes. Every table, rule and format comes from the core
// (varkel-core.js); this script lays out, asks and shows.
'use strict';

(() => {
    const encoder = new TextEncoder();
    const decoder = new TextDecoder();
    const $ = (id) => document.getElementById(id);

    // The core's C functions over the module's memory: a request's bytes in, the answer's
    // bytes out (an error's message when the core refuses).
    class Core {
        constructor(module) {
            this.module = module;
        }

        call(name, ...args) {
            const m = this.module;
            const places = args.map((bytes) => {
                const at = m._malloc(Math.max(bytes.length, 1));
                m.HEAPU8.set(bytes, at);
                return [at, bytes.length];
            });
            m['_varkel_' + name](...places.flat());
            for (const [at] of places) m._free(at);
            const at = m._varkel_answer();
            const answer = m.HEAPU8.slice(at, at + m._varkel_answer_size());
            if (m._varkel_answer_is_error()) return { error: JSON.parse(decoder.decode(answer)) };
            return { bytes: answer };
        }

        json(name, ...args) {
            return JSON.parse(decoder.decode(this.call(name, ...args).bytes));
        }
    }

    function decodeBase64(text) {
        const binary = atob(text);
        const bytes = new Uint8Array(binary.length);
        for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
        return bytes;
    }

    // Where the input window has its fields: four untitled groups, each of rows of one or two
    // fields (label and pick list) or an option pair. The fields stand in the document in the
    // field table's order, which is the window's Tab order, and the option pairs after them.
    const frames = [
        [['H', 'B'], ['h4', 'ht'], ['H0', 'h1'], ['h2', 'C1']],
        [['P1', 'D1'], ['R', 'Hw']],
        [['columns'], ['n1', 'a1']],
        [['groundWater'], ['Hd', 'Kf']],
    ];
    // The option pairs: 无 and 否 put "0" in both fields of the pair and lock them; 有 and 是
    // unlock them and give them back the texts they had. The core's document keeps those texts,
    // as the window's does.
    const pairs = [
        { name: 'columns', label: '支柱', on: '有', off: '无', fields: ['n1', 'a1'] },
        { name: 'groundWater', label: '地下水位高于底板', on: '是', off: '否', fields: ['Hd', 'Kf'] },
    ];

    const state = {
        core: null,
        tables: null,
        fields: new Map(), // name → input
        settings: new Map(), // name → input or select
        project: new Map(), // name → input
        pairs: new Map(), // pair name → { on, off }
        runWaiting: false,
        current: false, // the book shown is the run of the texts shown
        error: null, // the last run's error
        file: { name: '', modified: false }, // the .varkel file opened or saved last
    };

    // Placing: a row's fields and its messages' row below it, a spacer before each group.
    const placing = (() => {
        const places = new Map();
        const frameRows = [];
        let gridRow = 1;
        frames.forEach((rows, f) => {
            if (f > 0) gridRow += 1;
            const first = gridRow;
            for (const row of rows) {
                row.forEach((name, column) => places.set(name, { row: gridRow, column }));
                gridRow += 2;
            }
            frameRows.push([first, gridRow]);
        });
        return { places, frameRows, next: gridRow };
    })();

    function place(element, row, column, span) {
        element.style.gridRow = String(row);
        element.style.gridColumn = span ? `${column} / span ${span}` : String(column);
    }

    // An editable pick list: type any text, or pick one from the list (Alt+↓ or F4 opens it,
    // ↑ and ↓ step through the picks as in the window).
    function comboBox(field, id) {
        const box = document.createElement('div');
        box.className = 'combo';
        const input = document.createElement('input');
        input.type = 'text';
        input.id = id;
        input.name = field.name;
        input.value = field.default;
        input.spellcheck = false;
        input.setAttribute('role', 'combobox');
        input.setAttribute('aria-autocomplete', 'none');
        input.setAttribute('aria-expanded', 'false');
        const list = document.createElement('ul');
        list.id = id + '-picks';
        list.setAttribute('role', 'listbox');
        list.hidden = true;
        input.setAttribute('aria-controls', list.id);
        field.picks.forEach((pick, i) => {
            const option = document.createElement('li');
            option.id = `${list.id}-${i}`;
            option.setAttribute('role', 'option');
            option.textContent = pick;
            option.addEventListener('mousedown', (e) => {
                e.preventDefault(); // the focus stays in the field
                choose(pick);
            });
            list.append(option);
        });
        const toggle = document.createElement('button');
        toggle.type = 'button';
        toggle.tabIndex = -1;
        toggle.textContent = '▼';
        toggle.setAttribute('aria-label', '选择');
        toggle.disabled = field.picks.length === 0;

        let active = -1;
        const options = () => [...list.children];
        function highlight(i) {
            options().forEach((o, k) => {
                o.classList.toggle('active', k === i);
                o.setAttribute('aria-selected', String(k === i));
            });
            active = i;
            if (i >= 0) {
                input.setAttribute('aria-activedescendant', options()[i].id);
                options()[i].scrollIntoView({ block: 'nearest' });
            } else {
                input.removeAttribute('aria-activedescendant');
            }
        }
        function open() {
            if (input.disabled || field.picks.length === 0) return;
            list.hidden = false;
            input.setAttribute('aria-expanded', 'true');
            highlight(field.picks.indexOf(input.value)); // the pick equal to the text
        }
        function close() {
            list.hidden = true;
            input.setAttribute('aria-expanded', 'false');
            highlight(-1);
        }
        function choose(pick) {
            close();
            if (input.value === pick) return;
            input.value = pick;
            input.dispatchEvent(new Event('input', { bubbles: true }));
        }
        function step(by) {
            const at = field.picks.indexOf(input.value);
            const next = at < 0 ? 0 : Math.min(Math.max(at + by, 0), field.picks.length - 1);
            if (field.picks.length) choose(field.picks[next]);
        }
        input.addEventListener('keydown', (e) => {
            const opened = !list.hidden;
            if ((e.altKey && (e.key === 'ArrowDown' || e.key === 'ArrowUp')) || e.key === 'F4') {
                e.preventDefault();
                if (opened) close();
                else open();
            } else if (opened && (e.key === 'ArrowDown' || e.key === 'ArrowUp')) {
                e.preventDefault();
                const n = field.picks.length;
                highlight(e.key === 'ArrowDown' ? Math.min(active + 1, n - 1) : Math.max(active - 1, 0));
            } else if (!opened && (e.key === 'ArrowDown' || e.key === 'ArrowUp')) {
                e.preventDefault();
                step(e.key === 'ArrowDown' ? 1 : -1);
            } else if (opened && e.key === 'Enter') {
                e.preventDefault();
                if (active >= 0) choose(field.picks[active]);
                else close();
            } else if (opened && e.key === 'Escape') {
                e.preventDefault();
                close();
            }
        });
        input.addEventListener('blur', close);
        toggle.addEventListener('mousedown', (e) => {
            e.preventDefault();
            input.focus();
            if (list.hidden) open();
            else close();
        });
        box.append(input, toggle, list);
        return { box, input };
    }

    function buildFields() {
        const form = $('inputs');
        placing.frameRows.forEach(([first, end]) => {
            const frame = document.createElement('div');
            frame.className = 'frame';
            place(frame, `${first} / ${end}`, '1 / -1');
            form.append(frame);
        });
        let extra = placing.next;
        for (const field of state.tables.fields) {
            let where = placing.places.get(field.name);
            if (!where) {
                where = { row: extra, column: 0 };
                extra += 2;
            }
            const id = 'field-' + field.name;
            const wrap = document.createElement('div');
            wrap.className = 'field';
            const label = document.createElement('label');
            label.htmlFor = id;
            label.textContent = field.label;
            const { box, input } = comboBox(field, id);
            // Named as messages name it, with the numbers it may take.
            input.title = `${field.title}\n范围：${field.range}`;
            const message = document.createElement('span');
            message.className = 'message';
            message.id = id + '-message';
            input.setAttribute('aria-describedby', message.id);
            place(label, where.row, 1 + 2 * where.column);
            place(box, where.row, 2 + 2 * where.column);
            place(message, where.row + 1, 1, 4);
            wrap.append(label, box, message);
            form.append(wrap);
            state.fields.set(field.name, input);
        }
        for (const pair of pairs) {
            const where = placing.places.get(pair.name);
            const wrap = document.createElement('div');
            wrap.className = 'pair';
            wrap.setAttribute('role', 'radiogroup');
            const caption = document.createElement('span');
            caption.id = 'pair-' + pair.name;
            caption.textContent = pair.label;
            wrap.setAttribute('aria-labelledby', caption.id);
            const choices = document.createElement('div');
            const radios = {};
            for (const [key, text] of [['on', pair.on], ['off', pair.off]]) {
                const label = document.createElement('label');
                const radio = document.createElement('input');
                radio.type = 'radio';
                radio.name = pair.name;
                radio.value = text;
                radio.checked = key === 'on';
                label.append(radio, ' ' + text);
                choices.append(label);
                radios[key] = radio;
            }
            place(caption, where.row, 1);
            place(choices, where.row, 2, 3);
            wrap.append(caption, choices);
            form.append(wrap);
            state.pairs.set(pair.name, radios);
            radios.on.addEventListener('change', () => choosePair(pair, true));
            radios.off.addEventListener('change', () => choosePair(pair, false));
        }
        form.addEventListener('input', edited);
        form.addEventListener('submit', (e) => e.preventDefault());
    }

    // The document switches the pair over the texts shown (typed since the last run too) and
    // gives the pair's fields their texts; the next run shows their book.
    function choosePair(pair, on) {
        const request = choice();
        request.pair = pair.name;
        request.on = on;
        const answer = state.core.json('choose_pair', encoder.encode(JSON.stringify(request)));
        if (!answer.ok) return notice(answer.error.message);
        for (const name of pair.fields) {
            const input = state.fields.get(name);
            input.value = answer.fields[name];
            input.disabled = !answer.pairs[pair.name];
        }
        showFile(answer.file);
        edited();
    }

    function rowOf(container, id, caption, control, hint) {
        const label = document.createElement('label');
        label.htmlFor = id;
        label.textContent = caption;
        if (hint) {
            const span = document.createElement('span');
            span.className = 'hint';
            span.textContent = ` ${hint}`;
            label.append(span);
        }
        control.id = id;
        const message = document.createElement('span');
        message.className = 'message';
        message.id = id + '-message';
        control.setAttribute('aria-describedby', message.id);
        container.append(label, control, message);
    }

    function buildSettings() {
        const box = $('settings');
        for (const setting of state.tables.settings) {
            let control;
            if (setting.choices.length) {
                control = document.createElement('select');
                for (const choice of setting.choices) control.append(new Option(choice, choice));
            } else {
                control = document.createElement('input');
                control.type = 'text';
                control.inputMode = 'decimal';
                control.spellcheck = false;
            }
            control.name = setting.name;
            control.value = setting.default;
            // A file's text for a choice stays as the file has it until another is picked.
            control.addEventListener('change', () => delete control.dataset.text);
            rowOf(box, 'setting-' + setting.name, setting.caption, control, setting.range);
            state.settings.set(setting.name, control);
        }
        $('design').addEventListener('input', edited);
        $('design').addEventListener('change', edited);
    }

    function buildProject() {
        const box = $('project-texts');
        for (const text of state.tables.project) {
            const input = document.createElement('input');
            input.type = 'text';
            input.name = text.name;
            input.maxLength = state.tables.projectMaxChars * 2; // the core counts characters
            rowOf(box, 'project-' + text.name, text.label, input);
            state.project.set(text.name, input);
        }
        box.addEventListener('input', () => {
            clearMessages(state.project);
            edited();
        });
    }

    // The texts of the page as the core takes them.
    function choice() {
        const texts = (map) =>
            Object.fromEntries([...map].map(([name, el]) => [name, el.dataset.text ?? el.value]));
        return {
            fields: texts(state.fields),
            section: $('section').checked,
            settings: texts(state.settings),
            project: texts(state.project),
        };
    }

    // An edit runs at once, in its own event, so that the next animation frame shows its book.
    // Edits that come faster than frames are gathered into one run on the next frame, and
    // never more than one run is waiting; the page says so while one is (data-run="waiting").
    let ranThisFrame = false;
    function edited() {
        if (state.runWaiting) return;
        if (!ranThisFrame) return run();
        state.runWaiting = true;
        document.documentElement.dataset.run = 'waiting';
        requestAnimationFrame(() => {
            if (state.runWaiting) run();
        });
    }

    // A file or a download is of the texts shown: a run still waiting comes first.
    function flush() {
        if (state.runWaiting) run();
    }

    function now() {
        const d = new Date();
        return [d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(), d.getMinutes(), d.getSeconds()];
    }

    function clearMessages(map) {
        for (const [, el] of map) {
            el.removeAttribute('aria-invalid');
            $(el.id + '-message').textContent = '';
        }
    }

    function run() {
        state.runWaiting = false;
        delete document.documentElement.dataset.run;
        if (!ranThisFrame) {
            ranThisFrame = true;
            requestAnimationFrame(() => (ranThisFrame = false));
        }
        const request = choice();
        request.time = now();
        const answer = state.core.json('run', encoder.encode(JSON.stringify(request)));
        showFile(answer.file);
        clearMessages(state.fields);
        clearMessages(state.settings);
        $('run-message').textContent = '';
        if (answer.ok) {
            state.current = true;
            state.error = null;
            showBook(answer.lines, answer.landscape);
            showVerdicts(answer.verdicts, answer.notes);
            picturesOutdated();
        } else {
            state.current = false;
            state.error = answer.error;
            if (!markNamed(answer.error)) $('run-message').textContent = answer.error.message;
        }
        const book = $('book');
        book.classList.toggle('stale', !state.current);
        book.setAttribute('aria-label', state.current ? '计算书' : '计算书（上次有效输入的结果，不是当前输入的）');
        $('verdicts').classList.toggle('stale', !state.current);
        $('book-state').hidden = state.current;
        for (const id of ['download-txt', 'download-rtf', 'print'])
            $(id).setAttribute('aria-disabled', String(!state.current));
        performance.mark('varkel-book');
    }

    // The book's columns are the core's: one for an ASCII character, two for any other. In the
    // face found, a character whose width is not its columns' (a Latin face's "×", a small
    // size's bitmap Greek) stands in a cell of its columns' width; a face whose Latin letters
    // differ in width puts every character in a cell.
    const face = { cell: 0, everyCell: false, fits: new Map() };

    function measureFace() {
        const book = $('book');
        const probe = document.createElement('span');
        probe.className = 'probe';
        book.append(probe);
        const size = parseFloat(getComputedStyle(book).fontSize);
        const width = (text) => {
            probe.textContent = text;
            return probe.getBoundingClientRect().width;
        };
        const cell = width('M');
        let ascii = '';
        for (let c = 0x20; c < 0x7f; ++c) ascii += String.fromCharCode(c);
        face.everyCell = [...ascii].some((ch) => Math.abs(width(ch) - cell) > 0.01);
        face.cell = face.everyCell ? size / 2 : cell;
        face.width = width;
        face.probe = probe;
        face.fits.clear();
        book.style.setProperty('--cell', `${face.cell / size}em`);
        book.classList.toggle('cells', face.everyCell);
    }

    function columns(ch) {
        return ch.codePointAt(0) < 0x80 ? 1 : 2;
    }

    function fits(ch) {
        if (ch === '\n') return true;
        if (face.everyCell) return false;
        let fit = face.fits.get(ch);
        if (fit === undefined) {
            fit = Math.abs(face.width(ch) - columns(ch) * face.cell) < 0.01;
            face.fits.set(ch, fit);
        }
        return fit;
    }

    let lastLines = null;
    function showBook(lines, landscape) {
        lastLines = lines;
        const book = $('book');
        book.classList.toggle('landscape', landscape);
        const text = lines.join('\n');
        const chars = new Set(text);
        book.append(face.probe);
        const odd = [...chars].filter((ch) => !fits(ch));
        face.probe.remove();
        if (odd.length === 0) {
            book.textContent = text;
            return;
        }
        const oddSet = new Set(odd);
        const all = document.createDocumentFragment();
        let run = '';
        for (const ch of text) {
            if (!oddSet.has(ch)) {
                run += ch;
                continue;
            }
            if (run) all.append(run);
            run = '';
            const span = document.createElement('span');
            span.className = columns(ch) === 1 ? 'c1' : 'c2';
            span.textContent = ch;
            all.append(span);
        }
        if (run) all.append(run);
        book.replaceChildren(all);
    }

    function chooseBookFace() {
        measureFace();
        face.probe.remove();
        if (lastLines) showBook(lastLines, $('book').classList.contains('landscape'));
    }

    function showVerdicts(verdicts, notes) {
        const list = $('verdicts');
        const noteItems = notes.map((text) => {
            const item = document.createElement('li');
            item.className = 'note';
            item.textContent = text;
            return item;
        });
        list.replaceChildren(
            ...verdicts.map((v) => {
                const item = document.createElement('li');
                const label = document.createElement('span');
                label.className = 'label';
                label.textContent = v.label;
                const verdict = document.createElement('span');
                verdict.className = 'verdict' + (v.pass === true ? ' pass' : v.pass === false ? ' fail' : '');
                verdict.textContent = v.verdict;
                item.append(label, verdict);
                if (v.detail) {
                    const detail = document.createElement('span');
                    detail.className = 'detail';
                    detail.textContent = v.detail;
                    item.append(detail);
                }
                return item;
            }),
            ...noteItems
        );
    }

    // The moment diagrams, the RTF's pictures, drawn when their section is open: after the book
    // is shown, never on the way to it. The box says whether it shows the book's: "false" after
    // a run, "drawing", then "true".
    let picturesWaiting = false;
    let drawing = 0; // the drawing under way; an earlier one, overtaken, shows nothing
    function picturesOutdated() {
        ++drawing;
        $('pictures').dataset.current = 'false';
        if (!$('diagrams').open || picturesWaiting) return;
        picturesWaiting = true;
        setTimeout(showPictures, 0);
    }

    async function showPictures() {
        picturesWaiting = false;
        const box = $('pictures');
        if (!state.current || box.dataset.current !== 'false') return;
        const answer = state.core.call('pictures');
        if (answer.error) return;
        box.dataset.current = 'drawing';
        const mine = ++drawing;
        const view = new DataView(answer.bytes.buffer);
        const canvases = [];
        for (let at = 0, n = 1; at < answer.bytes.length; ++n) {
            const size = view.getUint32(at, true);
            const width = view.getUint32(at + 4, true);
            const height = view.getUint32(at + 8, true);
            const png = answer.bytes.subarray(at + 12, at + 12 + size);
            at += 12 + size;
            const canvas = document.createElement('canvas');
            canvas.width = width;
            canvas.height = height;
            canvas.setAttribute('role', 'img');
            canvas.setAttribute('aria-label', `弯矩图（示意）之 ${n}`);
            const image = await createImageBitmap(new Blob([png], { type: 'image/png' }));
            canvas.getContext('2d').drawImage(image, 0, 0);
            canvases.push(canvas);
        }
        if (mine !== drawing) return; // a run came meanwhile, and draws again
        box.replaceChildren(...canvases);
        if (!canvases.length) box.textContent = '这本计算书没有弯矩图。';
        box.dataset.current = 'true';
    }

    function notice(text) {
        $('notice').textContent = text;
    }

    // The field, setting or project text an error names, marked, with the message beside it;
    // none when it names none.
    function markNamed(error) {
        const at = state.fields.get(error.field) || state.settings.get(error.field) || state.project.get(error.field);
        if (at) {
            at.setAttribute('aria-invalid', 'true');
            $(at.id + '-message').textContent = error.message;
        }
        return at;
    }

    // A refusal of a file or a download: its message, beside the text it names too.
    function refused(error) {
        markNamed(error);
        notice(error.message);
    }

    function baseName() {
        return state.file.name ? state.file.name.replace(/\.varkel$/i, '') : 'Varkel';
    }

    let lastDownload = null;
    function download(bytes, name, type) {
        const url = URL.createObjectURL(new Blob([bytes], { type }));
        const a = document.createElement('a');
        a.href = url;
        a.download = name;
        document.body.append(a);
        a.click();
        a.remove();
        // The browser has the file by the next download; its address goes then.
        if (lastDownload) URL.revokeObjectURL(lastDownload);
        lastDownload = url;
    }

    // A download of the book stands only for the texts shown: after a refused run it is refused
    // with the run's message.
    function refusedBook() {
        flush();
        if (state.current) return false;
        notice('不能下载或打印计算书：' + (state.error ? state.error.message : '还没有计算书。'));
        return true;
    }

    function downloadText() {
        if (refusedBook()) return;
        const answer = state.core.call('book_text');
        if (answer.error) return refused(answer.error);
        download(answer.bytes, baseName() + '.txt', 'text/plain;charset=gbk');
        notice('');
    }

    function downloadRtf() {
        if (refusedBook()) return;
        clearMessages(state.project);
        const answer = state.core.call('book_rtf');
        if (answer.error) return refused(answer.error);
        download(answer.bytes, baseName() + '.rtf', 'application/rtf');
        notice('');
    }

    function printBook() {
        if (refusedBook()) return;
        window.print();
    }

    // The title as the window's: the file's name, with "*" while the texts differ from it.
    function showFile(file) {
        state.file = file;
        const mark = file.modified ? '*' : '';
        $('file').textContent = file.name ? `${file.name}${mark ? ' ' + mark : ''}` : '';
        document.title = 'Varkel程序V2.2版' + (file.name ? ` - ${file.name}${mark}` : '');
    }

    // A choice of numbers as its pick list has it: the core matches by value, so a file's "0.2"
    // is the choice "0.20".
    function shownSetting(el, text) {
        if (el.tagName !== 'SELECT') return text;
        const values = [...el.options].map((o) => o.value);
        if (values.includes(text)) return text;
        return values.find((v) => text.trim() !== '' && Number(v) === Number(text)) ?? text;
    }

    function setTexts(answer) {
        for (const [name, input] of state.fields) input.value = answer.fields[name];
        // The option pairs as the file's texts say: off when both fields are "0".
        for (const pair of pairs) {
            const on = answer.pairs[pair.name];
            const radios = state.pairs.get(pair.name);
            radios.on.checked = on;
            radios.off.checked = !on;
            for (const n of pair.fields) state.fields.get(n).disabled = !on;
        }
        $('section').checked = answer.section;
        for (const [name, el] of state.settings) {
            const text = answer.settings[name];
            el.value = shownSetting(el, text);
            if (el.value !== text) el.dataset.text = text;
            else delete el.dataset.text;
        }
        for (const [name, el] of state.project) el.value = answer.project[name];
    }

    async function openChosen(file) {
        if (state.file.modified &&
            !confirm(`输入已经改动，打开“${file.name}”将放弃对“${state.file.name}”的改动。是否继续？`))
            return;
        const bytes = new Uint8Array(await file.arrayBuffer());
        const answer = state.core.json('open', bytes, encoder.encode(file.name));
        if (!answer.ok) {
            notice(answer.error.message);
            return;
        }
        setTexts(answer);
        showFile(answer.file);
        notice(answer.notes.join('\n'));
        edited();
    }

    function save() {
        flush();
        const answer = state.core.call('save');
        if (answer.error) return refused(answer.error);
        const file = state.core.json('file');
        download(answer.bytes, file.name, 'application/x-varkel-pool');
        showFile(file);
        notice(`已保存为“${file.name}”（浏览器的下载文件夹）。`);
    }

    function wireFiles() {
        const picker = $('open-file');
        $('open').addEventListener('click', () => picker.click());
        picker.addEventListener('change', () => {
            if (picker.files.length) openChosen(picker.files[0]);
            picker.value = '';
        });
        $('save').addEventListener('click', save);
        $('download-txt').addEventListener('click', downloadText);
        $('download-rtf').addEventListener('click', downloadRtf);
        $('print').addEventListener('click', printBook);
        document.addEventListener('keydown', (e) => {
            if (!(e.ctrlKey || e.metaKey) || e.altKey) return;
            const key = e.key.toLowerCase();
            if (key === 'o') {
                e.preventDefault();
                picker.click();
            } else if (key === 's') {
                e.preventDefault();
                save();
            } else if (key === 'p') {
                e.preventDefault();
                printBook();
            }
        });
        // A .varkel file dropped anywhere on the page opens as 打开 would open it.
        let depth = 0;
        document.addEventListener('dragenter', (e) => {
            if (!e.dataTransfer.types.includes('Files')) return;
            depth += 1;
            document.body.classList.add('drop-target');
        });
        document.addEventListener('dragleave', () => {
            depth = Math.max(depth - 1, 0);
            if (depth === 0) document.body.classList.remove('drop-target');
        });
        document.addEventListener('dragover', (e) => {
            if (e.dataTransfer.types.includes('Files')) e.preventDefault();
        });
        document.addEventListener('drop', (e) => {
            e.preventDefault();
            depth = 0;
            document.body.classList.remove('drop-target');
            if (e.dataTransfer.files.length) openChosen(e.dataTransfer.files[0]);
        });
        window.addEventListener('beforeunload', (e) => {
            if (state.file.modified) e.preventDefault();
        });
    }

    async function start() {
        const module = await VarkelCore({ wasmBinary: decodeBase64(varkelCoreWasm) });
        state.core = new Core(module);
        state.tables = state.core.json('tables');
        buildFields();
        buildSettings();
        buildProject();
        wireFiles();
        chooseBookFace();
        $('diagrams').addEventListener('toggle', picturesOutdated);
        if (document.fonts) document.fonts.addEventListener('loadingdone', chooseBookFace);
        run();
        state.fields.get(state.tables.fields[0].name).focus();
        document.documentElement.dataset.ready = 'true';
    }

    start().catch((e) => {
        $('book').textContent = '无法启动计算：' + e;
    });
})();
