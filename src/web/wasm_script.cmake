# Writes the module's bytes as a script: cmake -DWASM=core.wasm -DSCRIPT=out.js -P this.
find_program(BASE64 base64 REQUIRED)
execute_process(COMMAND ${BASE64} -w0 ${WASM} OUTPUT_VARIABLE encoded COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${SCRIPT}.part "// The core's WebAssembly module, for VarkelCore({wasmBinary}).\nvar varkelCoreWasm = \"${encoded}\";\n")
file(RENAME ${SCRIPT}.part ${SCRIPT})
