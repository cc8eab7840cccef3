/*
 * Holds the look of the console's pages as one CSS text built into the program. The :root block
 * names the main colours, and later rules take them through var(), so a change there reaches each
 * place that uses the name; some tints are written out in the rules themselves and have to be
 * changed one by one. Element rules give headings, forms and tables their plain look, and class
 * rules such as .card, .grant and .figure refine it for single blocks. Where two rules have equal
 * weight the later one wins, so the order of the rules matters.
 */
#pragma once
// The console's one stylesheet, served as /style.css (the pages allow no inline styles).

namespace petalia::server::console {

inline constexpr const char* kConsoleStyle = R"css(
:root { --pink: #f8c8dc; --rose: #e07a9f; --mint: #c9f0df; --sky: #cfe6fb; --cream: #fff8f0;
        --ink: #4a3b47; --soft: #8c7a88; --line: #f0dce6; --bad: #c0392b; --good: #2e8b57; }
* { box-sizing: border-box; }
body { margin: 0; font: 15px/1.45 "Nanum Gothic", "Noto Sans KR", system-ui, sans-serif; color: var(--ink);
       background: linear-gradient(180deg, #fdeef4 0%, var(--cream) 40%, #eef8f3 100%); min-height: 100vh; }
header { display: flex; flex-wrap: wrap; align-items: center; gap: 12px; padding: 10px 20px;
         background: var(--pink); box-shadow: 0 2px 8px rgba(224, 122, 159, 0.25); }
.brand { font-weight: 700; font-size: 18px; color: #7a2f52; margin-right: 8px; }
nav { display: flex; flex-wrap: wrap; gap: 4px; flex: 1; }
nav a, .tools a { color: var(--ink); text-decoration: none; padding: 5px 12px; border-radius: 999px; }
nav a:hover, .tools a:hover { background: rgba(255, 255, 255, 0.6); }
.tools { display: flex; align-items: center; gap: 8px; }
main { max-width: 1100px; margin: 0 auto; padding: 16px 20px 40px; }
h1 { color: #7a2f52; font-size: 24px; margin: 12px 0 16px; }
h2 { font-size: 17px; margin: 0 0 10px; color: #7a2f52; }
h3 { font-size: 14px; margin: 14px 0 6px; color: var(--soft); }
small { color: var(--soft); font-weight: normal; }
.card { background: #fff; border: 1px solid var(--line); border-radius: 16px; padding: 16px 18px; margin: 0 0 16px;
        box-shadow: 0 3px 10px rgba(180, 120, 150, 0.08); }
.narrow { max-width: 380px; }
.columns { display: grid; grid-template-columns: repeat(auto-fit, minmax(420px, 1fr)); gap: 16px; }
label { display: block; margin: 0 0 10px; color: var(--soft); font-size: 13px; }
input, select, textarea { display: block; width: 100%; margin-top: 4px; padding: 7px 10px; font: inherit; color: var(--ink);
                          border: 1px solid #e6c9d6; border-radius: 10px; background: #fffdfd; }
textarea { font-family: "DejaVu Sans Mono", monospace; font-size: 13px; }
input:focus, select:focus, textarea:focus { outline: 2px solid var(--rose); border-color: transparent; }
.row { display: grid; grid-template-columns: 1fr 1.3fr 1.3fr; gap: 12px; }
.search { display: flex; gap: 12px; align-items: flex-end; }
.search label { flex: 1; margin: 0; }
.grant { display: grid; grid-template-columns: 1fr 2fr auto; gap: 12px; align-items: end; }
.grant h2, .grant input[type=hidden] { grid-column: 1 / -1; }
.grant label { margin: 0; }
button { font: inherit; padding: 7px 16px; border: 0; border-radius: 999px; background: var(--rose); color: #fff;
         cursor: pointer; box-shadow: 0 2px 0 #b85a7e; }
button:hover { background: #d0668c; }
button.quiet, .inline button { background: #fff; color: var(--rose); box-shadow: inset 0 0 0 1px var(--rose); }
.inline { display: inline; margin: 0; }
table { width: 100%; border-collapse: collapse; font-size: 14px; }
th { text-align: left; color: var(--soft); font-weight: 600; border-bottom: 2px solid var(--line); padding: 6px 8px; }
td { border-bottom: 1px solid var(--line); padding: 6px 8px; }
tr:nth-child(even) td { background: #fff9fb; }
.number { text-align: right; font-variant-numeric: tabular-nums; }
.plus { color: var(--good); }
.minus { color: var(--bad); }
a { color: #b0487a; }
dl { display: grid; grid-template-columns: max-content 1fr; gap: 4px 18px; margin: 0; }
dt { color: var(--soft); }
dd { margin: 0; font-weight: 600; }
.good { color: var(--good); }
.bad { color: var(--bad); }
pre.code { white-space: pre-wrap; word-break: break-all; background: var(--sky); border-radius: 10px; padding: 8px 10px;
           font-size: 12px; margin: 0; max-height: 160px; overflow: auto; }
.flash { background: var(--mint); border-radius: 12px; padding: 10px 14px; }
.error { background: #fde2e2; color: var(--bad); border-radius: 12px; padding: 10px 14px; font-weight: 600; }
.figures { display: grid; grid-template-columns: repeat(auto-fit, minmax(150px, 1fr)); gap: 12px; }
.figure { background: var(--cream); border-radius: 14px; padding: 12px; text-align: center; }
.figure .value { display: block; font-size: 22px; font-weight: 700; color: #7a2f52; }
.figure .label { color: var(--soft); font-size: 12px; }
.figure.bad .value { color: var(--bad); }
)css";

}  // namespace petalia::server::console
