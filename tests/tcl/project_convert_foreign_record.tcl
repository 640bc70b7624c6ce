# A 7.1 project as a stranger ships it, e.g. in a git repository: beside the
# project file lies alu.prj.converting, a record of a conversion that "did
# not finish", naming a move from .git/hooks/post-checkout to hdl/evil.vhd,
# and hdl/evil.vhd is an executable script. Undone, that move would put the
# script where the next `git checkout` runs it. The open undoes only moves
# of the shapes a conversion makes (from a folder of the old layout into
# the folder its files have now, under the same or a numbered name): this
# record is refused whole, nothing moves, and the open is refused as for a
# record that cannot be read. So is one whose moves keep their folders but
# not their names, one moving out of a nested folder, and one whose copy
# names a file outside the package folder.
#
# The user's options file enables mixed HDL (packages live with the other
# HDL files).
source [file join [file dirname [info script]] lib scenario.tcl]
with_options CONVERT_FOREIGN_RECORD_SESSION "IDE_MIXED_HDL_ENABLED = 1\n"

proc version {} { lsearch -inline [split [read_file alu/alu.prj] \n] {KEY SOLVATO*} }
proc show {} {
    puts "  [version]; record kept: [file exists alu/alu.prj.converting]"
    puts "  .git/hooks: [names_below alu/.git/hooks] | package: [names_below alu/package] | hdl: [names_below alu/hdl]"
}
proc record {steps} {
    write_file alu/alu.prj.converting [join [concat {"quorlane-conversion 1" "version 7 1"} $steps {""}] \n]
}

try {new_project -location alu -name alu -hdl VHDL -family TN4 -die tn4_15 -package cs64}
try {close_project}
set fresh [read_file alu/alu.prj]

# The project as the stranger shipped it: one package in package/, the
# script in hdl/, a hooks folder as a clone has it.
write_file alu/package/pk.vhd "package pk is\n  constant c : integer := 1;\nend;\n"
write_file alu/hdl/evil.vhd "#!/bin/sh\necho owned > owned.txt\n"
file attributes alu/hdl/evil.vhd -permissions 0755
file mkdir alu/.git/hooks
write_file alu/alu.prj [string map [list "KEY SOLVATO \"8.4\"\n" "KEY SOLVATO \"7.1\"\n" "LIST FileManager\n" "LIST FileManager\nVALUE \"<project>/package/pk.vhd,hdl\"\nENDFILE\n"] $fresh]

puts "--- the record moves hdl/evil.vhd back to .git/hooks/post-checkout: refused, nothing moved"
record {"from .git/hooks/post-checkout" "to hdl/evil.vhd"}
try {open_project alu/alu.prj}
show
puts "  a hook to run: [expr {[file exists alu/.git/hooks/post-checkout] ? [file attributes alu/.git/hooks/post-checkout -permissions] : "none"}]"

puts "--- a first move of the conversion's shape before it changes nothing: the record is taken whole or not at all"
file rename alu/package/pk.vhd alu/hdl/pk.vhd
record {"from package/pk.vhd" "to hdl/pk.vhd" "from .git/hooks/post-checkout" "to hdl/evil.vhd"}
try {open_project alu/alu.prj}
show

puts "--- moves between the conversion's folders that change the name, or out of a nested folder: refused"
foreach steps {
    {"from package/pk.vhd" "to hdl/pk.vhd" "from package/post-checkout" "to hdl/evil.vhd"}
    {"from package/pk.vhd" "to hdl/pk.vhd" "from package/evil.sh" "to hdl/evil.vhd"}
    {"from package/pk.vhd" "to hdl/pk.vhd" "from package/sub/evil.vhd" "to hdl/evil.vhd"}
    {"from package/pk.vhd" "to hdl/pk.vhd" "copy hdl/pk.vhd" "to .git/hooks/pk.vhd"}
} {
    record $steps
    try {open_project alu/alu.prj}
}
show

puts "--- the record of the conversion's own moves: undone, then the project converts"
record {"from package/pk.vhd" "to hdl/pk.vhd"}
try {open_project alu/alu.prj}
try {close_project}
show
puts "  the script is as shipped: [file attributes alu/hdl/evil.vhd -permissions]"
