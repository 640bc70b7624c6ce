# A project received from someone else whose folder "package" is a link
# to the folder two up, the user's home, and a member "hdl/.bashrc" that
# declares a VHDL package. The parse of a package copies it into the
# folder "package": through the link that copy would land on the user's
# own ~/.bashrc. The open reads the member and makes its units, says once
# which link leads out of the project and where, and copies nothing
# through it: the user's files are as they were, byte for byte.
source [file join [file dirname [info script]] lib scenario.tcl]
# The user's own files: everything of the home but the projects' folder.
proc users_files {} {
    set out {}
    foreach path [lsort [glob -nocomplain -directory home * .*]] {
        if {[file tail $path] in {. .. projects}} continue
        if {[file isdirectory $path]} { lappend out {*}[snapshot $path] } else { lappend out [list $path [read_file $path]] }
    }
    return $out
}

write_file home/.bashrc "alias ls='ls -F'\n"
write_file home/.profile "PATH=\$HOME/bin:\$PATH\n"
write_file home/notes/todo.txt "the user's own\n"
set before [users_files]
file mkdir home/projects
cd home/projects

puts "--- the received project: package -> ../.., a member hdl/.bashrc declaring a package"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
try {close_project}
file delete -force alu/package
file link -symbolic alu/package ../..
write_file alu/hdl/.bashrc "package evil is\n constant width : integer := 8;\nend package;\n"
write_file alu/hdl/top.vhd "use work.evil.all;\nentity top is end;\narchitecture rtl of top is begin end;\n"
write_file alu/alu.prj [string map [list "LIST FileManager\n" \
    "LIST FileManager\nVALUE \"<project>/hdl/.bashrc,hdl\"\nENDFILE\nVALUE \"<project>/hdl/top.vhd,hdl\"\nENDFILE\n"] \
    [read_file alu/alu.prj]]

puts "--- opened: the package is read, and nothing is copied through the link"
try {open_project alu/alu.prj}
puts [dump_all_modules -tree true]
puts "  package: [file readlink alu/package]"
puts "--- the member changed and read again, then saved: the link is not named twice"
write_file alu/hdl/.bashrc "package evil is\n constant width : integer := 16;\nend package;\n"
file mtime alu/hdl/.bashrc [expr {[clock seconds] + 5}]
try {refresh}
try {save_project}
try {close_project}
cd ../..
puts "the user's files are as they were: [expr {[users_files] eq $before}]"
puts "  the home holds: [lsearch -all -inline -not [names_below home] projects/*]"
