# A project received from someone else (an archive, a clone) may hold
# symbolic links planted at the names the shell writes on its own: the
# package copy of a source, the simulator's and the schematic editor's
# set-up files, the copy an open keeps of a project file it converts.
# Opened, imported into and saved, the project writes its own files in the
# links' places and says so; the user's files the links led to stay byte
# for byte, and are not read into the project either. Hidden ".tmp" files
# that are not the shell's own temporaries stay, in the project and in a
# folder of the user's that a folder of the project links to.
source [file join [file dirname [info script]] lib scenario.tcl]

proc kinds {names} {
    set out {}
    foreach name $names { lappend out "$name: [file type alu/$name]" }
    return [join $out {; }]
}

write_file home/.bashrc "alias ls='ls -F'\n"
write_file home/modelsim.ini "\[Library\]\nmine = /home/me/mine\n"
write_file home/viewdraw.ini "DIR \[pw\] /home/me/secret (mine)\n"
write_file home/project.lst "the user's list\n"
write_file home/tests/.notes.tmp "the user's notes on the shared tests\n"
write_file home/tests/tb.vhd "entity tb is end;\n"
set home [file normalize home]
set before [snapshot home]

puts "--- the sender's project"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
write_file src/types.vhd "package types is\n constant width : integer := 8;\nend package;\n"
write_file src/top.vhd "use work.types.all;\nentity top is end;\narchitecture rtl of top is begin end;\n"
try {import_files -hdl_source {src/types.vhd src/top.vhd}}
try {close_project}

puts "--- what the archive holds: links at the names the shell writes, hidden files of others"
set written {package/types.vhd simulation/modelsim.ini viewdraw/viewdraw.ini viewdraw/vf/project.lst}
foreach name $written target {.bashrc modelsim.ini viewdraw.ini project.lst} {
    file delete alu/$name
    file link -symbolic alu/$name $home/$target
}
write_file alu/hdl/.notes.tmp "my own notes\n"
write_file alu/synthesis/.run.tmp "an outside tool's temporary\n"
file delete -force alu/stimulus
file link -symbolic alu/stimulus $home/tests
try {open_project alu/alu.prj}
puts "  [kinds $written]"
puts "  the simulator's file took nothing of the user's: [expr {[string first mine [read_file alu/simulation/modelsim.ini]] < 0}]"
puts "  hidden files kept: [file exists alu/hdl/.notes.tmp] [file exists alu/synthesis/.run.tmp] [file exists home/tests/.notes.tmp]"

puts "--- imported into and saved"
write_file src/leaf.vhd "entity leaf is end;\narchitecture rtl of leaf is begin end;\n"
try {import_files -hdl_source src/leaf.vhd}
try {save_project}
puts "  hidden files kept: [file exists alu/hdl/.notes.tmp] [file exists home/tests/.notes.tmp]"
try {close_project}
puts "opened again, nothing is left to replace:"
try {open_project alu/alu.prj}
try {close_project}

puts "--- a project of an older release: its project file is kept beside it, never through a link"
set text [string map {"KEY SOLVATO \"8.4\"" "KEY SOLVATO \"8.1\""} [read_file alu/alu.prj]]
write_file alu/alu.prj $text
file link -symbolic alu/alu.prj.convert.8.1.bak $home/.bashrc
try {open_project alu/alu.prj}
puts "  [kinds alu.prj.convert.8.1.bak]; it holds the project file as it was: [expr {[read_file alu/alu.prj.convert.8.1.bak] eq $text}]"
try {close_project}

puts "the user's files are as they were: [expr {[snapshot home] eq $before}]"
