# A path typed to a command is read with "\" for a separator (scripts
# written on Windows) and its dots resolved: "..\neighbour\alu.prj". A
# received project whose folder is literally named "alu\..\neighbour",
# beside the user's own project "neighbour", makes the same words name two
# folders; a ".." after a link names one folder by the text and another
# for the kernel. Such a path (an option's, the journal's) is refused,
# naming the spot, and neither folder is opened or written; every other
# typed path reads as before.
source [file join [file dirname [info script]] lib scenario.tcl]
make_fake_home
set home [home_files]
file mkdir work
cd work
set received {alu\..\neighbour}

puts "--- the user's project neighbour, and a received project in a folder named $received"
try {new_project -location neighbour -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
try {close_project}
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
try {close_project}
file rename alu $received
set neighbour [snapshot neighbour]
set theirs [snapshot $received]

puts "--- opened by its name, relative or whole: the words name two folders, and neither is opened"
try {open_project $received/alu.prj}
try {open_project [file join [pwd] $received alu.prj]}
try {new_project -location $received/sub -name sub -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
try {add_library -library theirs}
try {save_project}
puts "  the neighbour's project as it was: [expr {[snapshot neighbour] eq $neighbour}]"
puts "  the received project as it was: [expr {[snapshot $received] eq $theirs}]"

puts "--- the journal named so on the shell's command line, with a folder alu beside: not opened, and nothing runs"
file mkdir alu
set failed [catch {exec [info nameofexecutable] -journal $received/journal.tcl -c {puts ran} 2>@1} output]
puts "$output\n  failed: $failed"
puts "  a journal in either folder: [file exists $received/journal.tcl] [file exists neighbour/journal.tcl]"
file delete alu

puts "--- from within the received folder, a name typed there is not read into the neighbour either"
cd $received
try {open_project alu.prj}
cd ..

puts "--- a script written on Windows still reads as it always did"
file mkdir scripts
cd scripts
try {open_project {..\neighbour\alu.prj}}
cd ..

puts "--- a \"..\" after a link: where the kernel steps back elsewhere, refused; where it agrees, read"
write_file top.vhd "entity work_top is end;\n"
write_file src/top.vhd "entity top is end;\n"
write_file ip/top.vhd "entity ip_top is end;\n"
write_file ip/rtl/core.vhd "entity core is end;\n"
file link -symbolic rtl ip/rtl
file link -symbolic lib src
try {import_files -hdl_source {rtl/../top.vhd}}
try {import_files -hdl_source {src/top.vhd {rtl\..\top.vhd}}}
try {import_files -hdl_source {lib/../src/top.vhd}}
show_member_names neighbour/alu.prj
try {close_project}
cd ..
puts "the user's files are as they were: [expr {[home_files] eq $home}]"
