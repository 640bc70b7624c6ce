# A project received from someone else whose folders are links into the
# user's home: the simulator's and the schematic editor's folders, the core
# workspace's, the constraint files', the place-and-route views', the HDL
# sources' and the test benches'. Whatever the shell would write, make or
# copy there on its own account, at an open or by a command, is refused:
# the link is named once with where it leads, the command says what it
# could not do, and the user's files are as they were, byte for byte, with
# no file or folder added.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options LINKS_SESSION [join [list "IDE_CONSTRAINTS_EDITOR_ENABLED = 1" \
    "IDE_CONSTRAINTS_EDITOR_NAME = Constraints Editor" "ALL_IMPORT_CONSTRAINT_FILES = PDC SDC" \
    "IMPORT_CONSTRAINT_FILES = PDC SDC" "PDC_EXTN = pdc" "PDC_DISP_NAME = Pin Constraint File" \
    "SDC_EXTN = sdc" "SDC_DISP_NAME = Timing Constraint File" ""] \n]
# A new project alu, closed, whose folders `links` names are links to
# places of the home.
proc received {links} {
    file delete -force alu
    try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
    try {close_project}
    foreach {name target} $links {
        file delete -force alu/$name
        file link -symbolic alu/$name $::home/$target
    }
}
# Whether the home is as it was before the part of the session that ends.
proc home_as_it_was {} {
    set now [list [snapshot home] [names_below home]]
    puts "  the user's files are as they were: [expr {$now eq $::before}]"
    set ::before $now
}

write_file home/modelsim.ini "\[Library\]\nmine = /home/me/mine\n"
write_file home/.config/vd/viewdraw.ini "DIR \[pw\] /home/me/secret (mine)\n"
write_file home/.config/vd/vf/project.lst "the user's list\n"
write_file home/cons/pins.pdc "set_io clk 1\n"
write_file home/boards/notes.txt "the user's notes\n"
write_file home/code/readme.txt "the user's code\n"
write_file home/tests/readme.txt "the user's tests\n"
set home [file normalize home]
try {new_project -location ws -name ws -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
try {close_project}
file copy ws/kiltora home/kt
file delete -force ws
set before [list [snapshot home] [names_below home]]
write_file src/tb.vhd "entity tb is end;\narchitecture sim of tb is begin end;\n"
write_file src/timing.sdc "create_clock -period 10 clk\n"

puts "--- simulation -> ~, viewdraw -> ~/.config/vd: the open writes no set-up file there"
received {simulation {} viewdraw .config/vd}
try {open_project alu/alu.prj}
try {close_project}
home_as_it_was

puts "--- kiltora -> the user's own core workspace: no block design is made in it"
received {kiltora kt}
try {open_project alu/alu.prj}
try {new_file -type Veyrun -name bus}
try {close_project}
home_as_it_was

puts "--- constraint -> ~/cons: the constraints editor keeps nothing there, no import lands there"
received {constraint cons}
write_file alu/alu.prj [string map [list "LIST FileManager\n" \
    "LIST FileManager\nVALUE \"<project>/constraint/pins.pdc,pdc\"\nENDFILE\n"] [read_file alu/alu.prj]]
try {open_project alu/alu.prj}
try {edit_constraints -file alu/constraint/pins.pdc}
try {import_files -sdc src/timing.sdc}
try {close_project}
home_as_it_was

puts "--- pallador -> ~/boards: the open makes no view folder there"
received {pallador boards}
try {open_project alu/alu.prj}
try {close_project}
home_as_it_was

puts "--- hdl -> ~/code, stimulus -> ~/tests: no import lands there"
received {hdl code stimulus tests}
try {open_project alu/alu.prj}
try {import_files -hdl_source src/tb.vhd}
try {import_files -stimulus src/tb.vhd}
try {close_project}
home_as_it_was
puts "  the home holds: [names_below home]"
