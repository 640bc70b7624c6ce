# A command or an option that a setting of the user's turns off is no
# command or option of the shell's, and using it says which setting turns it
# off: the four link commands with IDE_LINKING_ENABLED = 0, and the kinds of
# import_files that IDE_VEYRUN_ENABLED (components), IDE_TB_EXT (WaveFormer
# stimulus) and IDE_DISPLAY_IPCORES (IP cores) leave out. Every other name
# stays unknown as before.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options OFF_SESSION "IDE_LINKING_ENABLED = 0\nIDE_DISPLAY_IPCORES = 0\n"

write_file src/a.vhd "entity a is end;\narchitecture rtl of a is begin end;\n"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}

puts "--- linking is off: the link commands are no commands, and a call of one names the setting"
puts "  commands: [llength [info commands create_links]] [llength [info commands unlink]]"
try {create_links -hdl_source src/a.vhd}
try {change_link_source -file src/a.vhd -path src/b.vhd}
try {export_as_link -file alu/hdl/a.vhd -path src/a.vhd}
try {::unlink -file src/a.vhd}
catch {create_links} message
puts "  a script can tell it from the error code: $::errorCode"
puts "a name no setting turns off is unknown as ever"
try {no_such_command -file src/a.vhd}

puts "--- kinds of import_files a setting leaves out: the option names the setting"
try {import_files -cxf ip/ram/ram.cxf}
try {import_files -wf_stimulus tb.btim}
try {import_files -qvz ip.qvz}
puts "an option no setting turns off is unknown as ever, and the kinds that are on are taken"
try {import_files -colour red}
try {import_files -hdl_source src/a.vhd}
try {close_project}
