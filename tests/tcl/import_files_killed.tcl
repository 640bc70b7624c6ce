# A shell killed with kill -9 in the middle of a large import_files leaves
# its copies' temporaries in hdl/. The next open of the project removes
# them; the next import into hdl/ removes those that another killed shell
# left while the project is open, and the file watcher takes none of them
# for a file of the project meanwhile. A shell still importing into the
# project keeps its own: its import goes through while another imports
# beside it.
#
# The file watcher checks at a short pace: the session runs in a shell
# started with it.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options KILLED_SESSION "IDE_TIMER_INTERVAL = 20\n"
set shell [info nameofexecutable]
proc temporaries {} { llength [glob -nocomplain -types {f hidden} -directory alu/hdl *.tmp] }
proc members {} {
    save_project
    set count 0
    foreach line [split [read_file alu/alu.prj] \n] { incr count [string match {VALUE "<project>/hdl/*} $line] }
    return $count
}
# Starts a shell that imports every source of src/ into the project, and
# answers the channel of what it prints.
proc start_import {} {
    set child [open |[list $::shell import.tcl 2>@1] r]
    fconfigure $child -blocking 0
    return $child
}
# Waits until the copies of that shell wait in their temporaries (or it ended).
proc wait_for_temporaries {child} {
    for {set waited 0} {[temporaries] == 0 && ![eof $child] && $waited < 60000} {incr waited 5} {
        read $child
        after 5
    }
}
# Kills a shell importing once its copies wait in their temporaries; tries
# again while a kill lands where none are left. Answers whether the killed
# shell left temporaries.
proc kill_amid_import {} {
    for {set round 0} {$round < 20} {incr round} {
        set child [start_import]
        wait_for_temporaries $child
        exec kill -9 [pid $child]
        ended $child
        if {[temporaries] > 0} { return yes }
    }
    return no
}

try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
for {set i 0} {$i < 3000} {incr i} { write_file src/u$i.vhd [vhdl_unit u$i ""] }
foreach name {extra late last} { write_file other/$name.vhd [vhdl_unit $name ""] }
try {close_project}
write_file import.tcl {
    open_project alu/alu.prj
    import_files -hdl_source [lsort [glob src/*.vhd]]
    puts "the other shell's import: done"
    # Not kept: the project stays as this scenario's shell has it.
    close_project -save false
}

puts "--- a shell killed in the middle of its import"
puts "temporaries left in hdl/: [kill_amid_import]"
try {open_project alu/alu.prj}
puts "temporaries left after the open: [temporaries]"

puts "--- another shell killed while this one has the project open"
puts "temporaries left in hdl/: [kill_amid_import]"
wait_for_checks
puts "members in hdl/ once the watcher looked: [members]"
try {import_files -hdl_source other/extra.vhd}
puts "temporaries left after the next import into hdl/: [temporaries]"
puts "members in hdl/: [members]"

puts "--- a shell importing beside this one"
set child [start_import]
wait_for_temporaries $child
try {import_files -hdl_source other/late.vhd}
puts [lsearch -inline [split [ended $child] \n] "the other shell's import*"]
try {close_project -save false}
try {open_project alu/alu.prj}
puts "temporaries left: [temporaries]"
try {import_files -hdl_source other/last.vhd}
puts "members in hdl/: [members]"
try {close_project}
