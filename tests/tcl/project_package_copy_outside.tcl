# A project received from someone else whose member "hdl/secret.vhd" is a
# link to the user's own package ~/ip/secret_pkg.vhd, and a package the
# user links from outside the project. The parse copies each package file
# into the project's folder "package"; a file outside the project, or
# reached through a link that leads out of it, is read where it is and
# never copied in: it would travel with every copy and archive of the
# project. Said once per file; the units are read all the same.
source [file join [file dirname [info script]] lib scenario.tcl]
make_fake_home
write_file home/ip/other_pkg.vhd "package other_pkg is\n constant depth : integer := 4;\nend package;\n"
set home [file join [pwd] home]
set before [home_files]
file mkdir home/projects
cd home/projects

puts "--- the received project: hdl/secret.vhd -> ~/ip/secret_pkg.vhd"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
try {close_project}
file link -symbolic alu/hdl/secret.vhd $home/ip/secret_pkg.vhd
write_file alu/hdl/top.vhd "use work.secret_pkg.all;\nentity top is end;\narchitecture rtl of top is begin end;\n"
write_file alu/alu.prj [string map [list "LIST FileManager\n" \
    "LIST FileManager\nVALUE \"<project>/hdl/secret.vhd,hdl\"\nENDFILE\nVALUE \"<project>/hdl/top.vhd,hdl\"\nENDFILE\n"] \
    [read_file alu/alu.prj]]

puts "--- opened: the package is read where it is, and not copied in"
try {open_project alu/alu.prj}
puts "--- a package of the user's linked from outside the project: the same"
try {create_links -hdl_source [file join $home ip other_pkg.vhd]}
puts [dump_all_modules -tree true]
puts "--- read again: said once"
try {refresh}
puts "  package: [names_below alu/package]"
puts "--- the copy of the project holds none of them"
try {save_project_as -location [file join [pwd] copy] -name copy}
set leaked {}
foreach entry [concat [snapshot alu] [snapshot copy]] {
    if {[lindex $entry 1] eq "file" && [string match "*constant key*" [lindex $entry 2]]} { lappend leaked [lindex $entry 0] }
}
puts "  files of the project and its copy that hold the user's package: [expr {$leaked eq "" ? "none" : $leaked}]"
try {close_project}
cd ../..
puts "the user's files are as they were: [expr {[home_files] eq $before}]"
