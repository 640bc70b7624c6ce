# A shell killed amid the conversion of a 7.1 project left its record
# (alu.prj.converting): the packages pk.vhd and pq.vhd moved from package/
# into hdl/. Meanwhile the user put a file of their own where pk.vhd must
# go back. The next open puts back what it can, names the file in the way,
# and is refused, the record kept and nothing converted: never "files are
# back" when one is not, and never a conversion over a half-undone one. Once the user moves the file away, the
# next open puts the package back and converts the project whole.
#
# The user's options file enables mixed HDL (packages live with the other
# HDL files).
source [file join [file dirname [info script]] lib scenario.tcl]
with_options CONVERT_UNDO_BLOCKED_SESSION "IDE_MIXED_HDL_ENABLED = 1\n"

proc show {} {
    puts "  [release_line]; record kept: [file exists alu/alu.prj.converting]"
    puts "  [names_below alu/package] | [names_below alu/hdl]"
}

try {new_project -location alu -name alu -hdl VHDL -family TN4 -die tn4_15 -package cs64}
try {close_project}
set fresh [read_file alu/alu.prj]

# The project as release 7.1 left it: two packages in package/.
set list "LIST FileManager\n"
foreach {name unit} {pk.vhd pk_a pq.vhd pq_a} {
    append list "VALUE \"<project>/package/$name,hdl\"\nENDFILE\n"
    write_file alu/package/$name "package $unit is\n  constant c : integer := 1;\nend;\n"
}
write_file alu/alu.prj [string map [list "KEY SOLVATO \"8.4\"\n" "KEY SOLVATO \"7.1\"\n" "LIST FileManager\n" $list] $fresh]

# What the killed shell had done: both packages moved into hdl/, each
# written down first.
file rename alu/package/pk.vhd alu/hdl/pk.vhd
file rename alu/package/pq.vhd alu/hdl/pq.vhd
write_file alu/alu.prj.converting [join {
    "quorlane-conversion 1" "version 7 1"
    "from package/pk.vhd" "to hdl/pk.vhd" "from package/pq.vhd" "to hdl/pq.vhd" ""} \n]

puts "--- a file of the user's stands where pk.vhd must go back: the open is refused and says what to do"
write_file alu/package/pk.vhd "-- the user's notes\n"
try {open_project alu/alu.prj}
show
puts "  the user's file is as it was: [expr {[read_file alu/package/pk.vhd] eq "-- the user's notes\n"}]"

puts "--- opened again while it still stands there: refused the same way"
try {open_project alu/alu.prj}
show

puts "--- the file moved out of the way: the next open puts the package back and converts the project"
file rename alu/package/pk.vhd notes.vhd
try {open_project alu/alu.prj}
try {puts "  units: [lsort [lsearch -all -inline -not -regexp [dump_all_modules] {^(Library:|work)$}]]"}
try {close_project}
show
puts "  members: [member_values]"
