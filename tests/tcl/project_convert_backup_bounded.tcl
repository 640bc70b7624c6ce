# An older project opened with backup archives on: the archive holds the
# project folder as the walk met it. A received project with a sparse file
# of a terabyte of nothing (a few kilobytes on the disk, but zip keeps no
# holes) is not archived for hours: the archive is refused, the file named
# with why, and the project stays as it was, unconverted. Without the file
# the open converts it, and the archive holds every file, names with a
# backslash included, a link as a link.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options BOUNDED_BACKUP_SESSION "IDE_CREATE_ZIP_ON_CONVERT_ENABLED = 1\n"
make_fake_home
set before [home_files]

proc version {} { lsearch -inline [split [read_file alu/alu.prj] \n] {KEY SOLVATO*} }

try {new_project -location alu -name alu -hdl VHDL -family TN4 -die tn4_15 -package cs64}
try {close_project}
write_file alu/alu.prj [string map [list "KEY SOLVATO \"8.4\"\n" "KEY SOLVATO \"8.0\"\n"] [read_file alu/alu.prj]]
write_file alu/hdl/alu.vhd "-- alu\n"
write_file {alu/hdl/odd\name.txt} "a name with a backslash\n"
file link -symbolic alu/hdl/key.vhd [file normalize home/.ssh/id_rsa]
# A terabyte, all of it a hole but its last byte.
set f [open alu/simulation/wave.db wb]; chan seek $f [expr {1 << 40}]; puts -nonewline $f x; close $f
set text [read_file alu/alu.prj]

puts "--- a file of a terabyte of nothing: the archive is refused, the project is not converted"
try {open_project alu/alu.prj}
puts "  [version]; the project file is as it was: [expr {[read_file alu/alu.prj] eq $text}];\
      archives: [glob -nocomplain *.zip]"

puts "--- without it, the project is converted and its archive holds every file as it was met"
file delete alu/simulation/wave.db
try {open_project alu/alu.prj}
puts "  [version]"
puts "  alu.zip holds: [lsort [zip_names alu.zip]]"
try {close_project}
puts "  the home as it was: [expr {[home_files] eq $before}]"
