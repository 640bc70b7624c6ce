# A project received from someone else, in a folder named "alu (deleted)",
# whose folder "package" is a link to the user's home, with a member
# "hdl/.bashrc" that declares a VHDL package. The folder is held by its
# handle and its identity, whatever its name says: the parse's copy of the
# package is refused at the link, which is named once, and the user's files
# are as they were. Moved away while the shell holds it, the project is
# still written where it went, and never through its name.
source [file join [file dirname [info script]] lib scenario.tcl]
make_fake_home
set before [home_files]
file mkdir home/projects
cd home/projects
set project "alu (deleted)"

puts "--- the received project: package -> ../.., a member hdl/.bashrc declaring a package"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
try {close_project}
file rename alu $project
file delete -force $project/package
file link -symbolic $project/package ../..
write_file $project/hdl/.bashrc "package evil is\n constant width : integer := 8;\nend package;\n"
write_file $project/alu.prj [string map [list "LIST FileManager\n" \
    "LIST FileManager\nVALUE \"<project>/hdl/.bashrc,hdl\"\nENDFILE\n"] [read_file $project/alu.prj]]

puts "--- opened: the package is read, and nothing is written through the link"
try {open_project $project/alu.prj}
puts [dump_all_modules -tree true]
puts "  package: [file readlink $project/package]"

puts "--- the folder moved away while the project is open: the save lands where it went"
file rename $project moved
try {add_library -library shared_lib}
try {save_project}
puts "  moved/alu.prj holds the new library: [string match "*shared_lib*" [read_file moved/alu.prj]]"
puts "  a folder of the old name: [file exists $project]"
try {close_project}
cd ../..
puts "the user's files are as they were: [expr {[home_files] eq $before}]"
puts "  the home holds: [lsearch -all -inline -not [names_below home] projects/*]"
