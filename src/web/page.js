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

        call(name, bytes) {
            const m = this.module;
            if (bytes === undefined) {
                m['_varkel_' + name]();
            } else {
                const at = m._malloc(Math.max(bytes.length, 1));
                m.HEAPU8.set(bytes, at);
                m['_varkel_' + name](at, bytes.length);
                m._free(at);
            }
            const at = m._varkel_answer();
            const answer = m.HEAPU8.slice(at, at + m._varkel_answer_size());
            if (m._varkel_answer_is_error()) return { error: JSON.parse(decoder.decode(answer)) };
            return { bytes: answer };
        }

        json(name, request) {
            const arg = request === undefined ? undefined : encoder.encode(JSON.stringify(request));
            return JSON.parse(decoder.decode(this.call(name, arg).bytes));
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
    // only unlock them.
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
        file: null, // the name of the .varkel file opened or saved last
        saved: null, // the texts as opened or saved
        landscape: false,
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
            const [first, second] = pair.fields.map((n) => state.fields.get(n));
            radios.on.addEventListener('change', () => {
                first.disabled = second.disabled = false;
                edited();
            });
            radios.off.addEventListener('change', () => {
                for (const input of [first, second]) {
                    input.value = '0';
                    input.disabled = true;
                }
                edited();
            });
        }
        form.addEventListener('input', edited);
        form.addEventListener('submit', (e) => e.preventDefault());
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
        box.addEventListener('input', () => clearMessages(state.project));
    }

    // The texts of the page as the core takes them.
    function choice() {
        const texts = (map) => Object.fromEntries([...map].map(([name, el]) => [name, el.value]));
        return {
            fields: texts(state.fields),
            section: $('section').checked,
            settings: texts(state.settings),
        };
    }

    function projectTexts() {
        return Object.fromEntries([...state.project].map(([name, el]) => [name, el.value]));
    }

    // The next run comes on the next animation frame, and never more than one is waiting.
    function edited() {
        showFile();
        if (state.runWaiting) return;
        state.runWaiting = true;
        requestAnimationFrame(() => {
            state.runWaiting = false;
            run();
        });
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
        const request = choice();
        request.time = now();
        const answer = state.core.json('run', request);
        clearMessages(state.fields);
        clearMessages(state.settings);
        $('run-message').textContent = '';
        if (answer.ok) {
            state.current = true;
            state.error = null;
            showBook(answer.lines, answer.landscape);
            showVerdicts(answer.verdicts);
        } else {
            state.current = false;
            state.error = answer.error;
            const at = state.fields.get(answer.error.field) || state.settings.get(answer.error.field);
            if (at) {
                at.setAttribute('aria-invalid', 'true');
                $(at.id + '-message').textContent = answer.error.message;
            } else {
                $('run-message').textContent = answer.error.message;
            }
        }
        const book = $('book');
        book.classList.toggle('stale', !state.current);
        book.setAttribute('aria-label', state.current ? '计算书' : '计算书（上次有效输入的结果，不是当前输入的）');
        $('verdicts').classList.toggle('stale', !state.current);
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

    function showVerdicts(verdicts) {
        const list = $('verdicts');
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
            })
        );
    }

    function notice(text) {
        $('notice').textContent = text;
    }

    // A refusal of a file or a download: its message, beside the text it names too.
    function refused(error) {
        const at = state.fields.get(error.field) || state.settings.get(error.field) || state.project.get(error.field);
        if (at) {
            at.setAttribute('aria-invalid', 'true');
            $(at.id + '-message').textContent = error.message;
        }
        notice(error.message);
    }

    function baseName() {
        return state.file ? state.file.replace(/\.varkel$/i, '') : 'Varkel';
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
        const answer = state.core.call('book_rtf', encoder.encode(JSON.stringify({ project: projectTexts() })));
        if (answer.error) return refused(answer.error);
        download(answer.bytes, baseName() + '.rtf', 'application/rtf');
        notice('');
    }

    function printBook() {
        if (refusedBook()) return;
        window.print();
    }

    function texts() {
        return JSON.stringify(choice());
    }

    function showFile() {
        const modified = state.file !== null && texts() !== state.saved;
        $('file').textContent = state.file ? state.file + (modified ? ' *' : '') : '';
        document.title = 'Varkel程序V2.2版' + (state.file ? ' - ' + state.file + (modified ? '*' : '') : '');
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
        // The option pairs as the texts say: locked when both fields are "0".
        for (const pair of pairs) {
            const [first, second] = pair.fields.map((n) => state.fields.get(n));
            const off = first.value === '0' && second.value === '0';
            const radios = state.pairs.get(pair.name);
            radios.on.checked = !off;
            radios.off.checked = off;
            first.disabled = second.disabled = off;
        }
        $('section').checked = answer.section;
        if (answer.settings) for (const [name, el] of state.settings) el.value = shownSetting(el, answer.settings[name]);
    }

    async function openChosen(file) {
        if (state.file !== null && texts() !== state.saved &&
            !confirm(`输入已经改动，打开“${file.name}”将放弃这些改动。是否继续？`))
            return;
        const bytes = new Uint8Array(await file.arrayBuffer());
        const answer = JSON.parse(decoder.decode(state.core.call('open', bytes).bytes));
        if (!answer.ok) {
            notice(`无法打开输入文件“${file.name}”：${answer.error.message}`);
            return;
        }
        setTexts(answer);
        state.file = file.name;
        state.saved = texts();
        const notes = [];
        if (answer.defaulted.length)
            notes.push(`输入文件“${file.name}”中没有 ${answer.defaulted.join('、')}，已取默认值。`);
        if (answer.designDefaulted && answer.designDefaulted.length)
            notes.push(`输入文件“${file.name}”的 design 中没有 ${answer.designDefaulted.join('、')}，已取默认值。`);
        notice(notes.join('\n'));
        edited();
    }

    function save() {
        const answer = state.core.call('save', encoder.encode(texts()));
        if (answer.error) return refused(answer.error);
        const name = state.file || 'Varkel.varkel';
        download(answer.bytes, name, 'application/x-varkel-pool');
        state.file = name;
        state.saved = texts();
        showFile();
        notice(`已保存为“${name}”（浏览器的下载文件夹）。`);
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
            if (state.file !== null && texts() !== state.saved) e.preventDefault();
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
        if (document.fonts) document.fonts.addEventListener('loadingdone', chooseBookFace);
        run();
        state.fields.get(state.tables.fields[0].name).focus();
        document.documentElement.dataset.ready = 'true';
    }

    start().catch((e) => {
        $('book').textContent = '无法启动计算：' + e;
    });
})();
