# import_files over a file the project holds: the question is asked, and a
# Yes (the batch answer) replaces the file. What it held is never lost: a
# file of other bytes is kept beside it first, under a name no earlier copy
# has ("mid.vhd.import.bak", then "mid.vhd.import.2.bak", ...), and the
# import says where; a later import keeps its own copy and leaves the
# earlier ones as they were. A file that holds the incoming bytes already
# is not written again, and nothing is kept of it. A file of the project's
# folder that is no member is kept the same way. The kept copies are no
# members: the project and a refresh know only the imported file.
source [file join [file dirname [info script]] lib scenario.tcl]
# The project's HDL folder: each file with its first line.
proc show_hdl {} {
    foreach name [lsort [glob -nocomplain -tails -directory alu/hdl *]] {
        puts "  hdl/$name: [lindex [split [read_file alu/hdl/$name] \n] 0]"
    }
}

write_file src/a/mid.vhd "-- mid as imported first\n[vhdl_unit mid {}]"
write_file src/b/mid.vhd "-- mid from b\n[vhdl_unit mid {}]"
write_file src/top.vhd [vhdl_unit top mid]
write_file src/other.vhd "-- other as imported\n[vhdl_unit other {}]"

try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
try {import_files -hdl_source {src/top.vhd src/a/mid.vhd}}
puts "--- the user edits hdl/mid.vhd; another mid.vhd is imported over it: the edited file is kept"
write_file alu/hdl/mid.vhd "-- mid as the user edited it\n[vhdl_unit mid {}]"
try {import_files -hdl_source src/b/mid.vhd}
show_hdl

puts "--- the same file again: it holds those bytes, nothing is written or kept"
file stat alu/hdl/mid.vhd before
try {import_files -hdl_source src/b/mid.vhd}
show_hdl
file stat alu/hdl/mid.vhd after
puts "  hdl/mid.vhd left as it was: [expr {$after(ino) == $before(ino)}]"

puts "--- edited again, the first mid.vhd imported once more: a second copy, the first stays"
write_file alu/hdl/mid.vhd "-- mid edited a second time\n[vhdl_unit mid {}]"
try {import_files -hdl_source src/a/mid.vhd}
show_hdl

puts "--- a file of the folder that is no member is kept too"
write_file alu/hdl/other.vhd "-- other the user left there\n[vhdl_unit other {}]"
try {import_files -hdl_source src/other.vhd}
show_hdl

puts "--- the kept copies are no members: the project and a refresh know the imported files alone"
show_hdl_members
try {refresh}
puts [dump_all_modules -tree true]
try {close_project}
