# A project file that is a symbolic link to another project's file in
# another folder (here the user's other project, of release 8.1, in the
# home folder) is not opened: the shell says where the link leads, to be
# opened itself, and the other project stays as it was, its bytes and its
# folders, nothing converted, saved or made. A link to a project file of
# its own folder opens that file.
source [file join [file dirname [info script]] lib scenario.tcl]
# A home of the user's own, inside this scenario's folder.
set home [file normalize home]
set env(HOME) $home

# Every name below `folder`, folders with a "/", and what each file holds.
proc contents {folder} {
    set out {}
    foreach entry [lsort [glob -nocomplain -directory $folder * .*]] {
        set name [file tail $entry]
        if {$name in {. ..}} continue
        if {[file type $entry] eq "directory"} {
            lappend out $name/ {*}[lmap sub [contents $entry] { string cat $name/ $sub }]
        } else {
            lappend out [list $name [read_file $entry]]
        }
    }
    return $out
}

try {new_project -location home/projects/cpu -name cpu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
try {close_project}
# The other project as release 8.1 left it, without the folders a checkout
# does not keep.
set cpu home/projects/cpu/cpu.prj
write_file $cpu [string map {{KEY SOLVATO "8.4"} {KEY SOLVATO "8.1"}} [read_file $cpu]]
file delete -force home/projects/cpu/synthesis home/projects/cpu/stimulus
set before [contents home]

puts "--- alu/alu.prj is a link to the other project's file"
file mkdir alu
file link -symbolic alu/alu.prj $home/projects/cpu/cpu.prj
try {open_project alu/alu.prj}
try {open_project -file alu/alu.prj}
puts "  the other project is as it was, its bytes and its folders: [expr {[contents home] eq $before}]"
puts "  alu/ holds: [lsort [glob -nocomplain -tails -directory alu *]]"

puts "--- a link to a project file of its own folder opens that file"
try {new_project -location gate -name gate -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
try {close_project}
file link -symbolic gate/current.prj gate.prj
try {open_project gate/current.prj}
try {close_project}
puts "  gate/current.prj is still a link: [expr {[file type gate/current.prj] eq {link}}]"
